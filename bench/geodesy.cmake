# GeographicLib's direct geodesic solution runs beside ours in the same program.
find_library(GEOGRAPHICLIB_LIBRARY GeographicLib REQUIRED)
find_path(GEOGRAPHICLIB_INCLUDE GeographicLib/Geodesic.hpp REQUIRED)
target_include_directories(${BENCH_TARGET} SYSTEM PRIVATE ${GEOGRAPHICLIB_INCLUDE})
target_link_libraries(${BENCH_TARGET} PRIVATE ${GEOGRAPHICLIB_LIBRARY})
