# The sharing benchmark reads the receiver logs and uses the pseudo-terminals
# and loopback helpers of the link tests.
target_include_directories(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
