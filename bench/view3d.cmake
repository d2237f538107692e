# The 3-D view's benchmark opens the real OpenGL window.
target_link_libraries(${BENCH_TARGET} PRIVATE velmora_ui)
