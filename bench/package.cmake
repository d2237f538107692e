# The package benchmark reads the cell's named points as the tests do.
target_include_directories(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests/shell)
