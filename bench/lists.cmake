# The view's benchmarks draw stand-in charts (a procedural raster and grids
# with the world grid's formulas), the same the view's tests use.
target_sources(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests/view/ViewFakes.cpp)
target_include_directories(${BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests/view)
