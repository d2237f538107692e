# The target list is a window: this program links the windows too.
target_link_libraries(${BENCH_TARGET} PRIVATE velmora_ui)
