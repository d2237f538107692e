# The cycle's benchmark runs on the tests' fake clock.
target_include_directories(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
