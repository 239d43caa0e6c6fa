# The checkout data generator: kavron-store writes the demo's sales with it, the tests their small
# months and the benchmarks their big one.
file(GLOB _gerador CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/gerador/*.cpp
                                     ${CMAKE_SOURCE_DIR}/tools/gerador/*.h)
add_library(kv_gerador STATIC ${_gerador})
target_include_directories(kv_gerador PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(kv_gerador PUBLIC ${KAVRON_LIBS})
if(KAVRON_PCH)
  target_precompile_headers(kv_gerador REUSE_FROM kv_platform)
endif()

file(GLOB _tools CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*.cpp)
foreach(_t ${_tools})
  get_filename_component(_name ${_t} NAME_WE)
  add_executable(${_name} ${_t})
  target_link_libraries(${_name} PRIVATE ${KAVRON_LIBS} kv_gerador)
  if(KAVRON_PCH)
    target_precompile_headers(${_name} REUSE_FROM kv_platform)
  endif()
endforeach()
