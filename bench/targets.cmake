# The targets' benchmark joins the fragments of a real log as the AIS tests do.
target_sources(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests/traffic/AisTestSupport.cpp)
target_include_directories(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests/traffic)
