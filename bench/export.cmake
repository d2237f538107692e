# The export benchmark sets its view up on a real chart as the tests do.
target_include_directories(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
