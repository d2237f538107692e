# The download benchmark drives the scripted Garmin unit of the link tests.
target_include_directories(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
