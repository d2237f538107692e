# The input benchmark reads the receiver logs as the replay tests do.
target_include_directories(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
