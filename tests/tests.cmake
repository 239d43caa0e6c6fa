find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB _support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp
                                     ${CMAKE_SOURCE_DIR}/tests/support/*.h)
add_library(kv_test_support STATIC ${_support})
target_include_directories(kv_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(kv_test_support PUBLIC ${KAVRON_LIBS} kv_gerador GTest::gtest GTest::gmock)
if(KAVRON_PCH)
  target_precompile_headers(kv_test_support REUSE_FROM kv_platform)
endif()

# One test program per folder of src/.
foreach(folder platform startup common product registers labels pos invoices pricing stock analysis finance setup)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT _tests)
    continue()
  endif()
  add_executable(test_${folder} ${_tests})
  target_link_libraries(test_${folder} PRIVATE kv_test_support)
  if(KAVRON_PCH)
    target_precompile_headers(test_${folder} REUSE_FROM kv_platform)
  endif()
  gtest_discover_tests(test_${folder} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endforeach()

# The load's tests run the checkout stand-in on what the load wrote.
if(TARGET test_pos AND TARGET pdv-standin)
  add_dependencies(test_pos pdv-standin)
endif()
# The invoice tests run the NF-e monitor and DF-e stand-ins and kavron-store as child processes.
if(TARGET test_invoices)
  add_dependencies(test_invoices nfe-monitor-standin dfe-standin kavron-store)
  # The posting tests kill this child half-way through a posting.
  add_executable(lancamento_filho ${CMAKE_SOURCE_DIR}/tests/invoices/filho/lancamento_filho.cpp)
  target_link_libraries(lancamento_filho PRIVATE kv_test_support)
  if(KAVRON_PCH)
    target_precompile_headers(lancamento_filho REUSE_FROM kv_platform)
  endif()
  add_dependencies(test_invoices lancamento_filho)
endif()
# The sales-log tests make demo stores and months with kavron-store.
if(TARGET test_analysis)
  add_dependencies(test_analysis kavron-store)
endif()
# The label tests run the label printer stand-in on what the routines send.
if(TARGET test_labels)
  add_dependencies(test_labels etiquetadora-standin)
endif()
