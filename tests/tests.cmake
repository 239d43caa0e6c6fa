find_package(GTest REQUIRED)

file(GLOB _support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp
                                     ${CMAKE_SOURCE_DIR}/tests/support/*.h)
add_library(kv_test_support STATIC ${_support})
# The tests' main() stays an object of its own in the library, taken only by programs without
# a main() (the test programs), not by the child programs and benchmarks that use the rest.
# It opens the windows on a screen of a store's machine: the offscreen platform's own is 800 × 800.
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/support/qt_gtest_main.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON COMPILE_DEFINITIONS
  "KAVRON_TELA_DOS_TESTES=\"${CMAKE_SOURCE_DIR}/tests/setup/tela-1600x1000.json\"")
target_include_directories(kv_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(kv_test_support PUBLIC ${KAVRON_LIBS} kv_gerador GTest::gtest GTest::gmock)
if(KAVRON_PCH)
  target_precompile_headers(kv_test_support REUSE_FROM kv_platform)
endif()

# One test program per folder of src/, run by CTest in shards: "test_X/i" is GoogleTest's shard
# i, one process that runs its share of the program's tests one after another. A process per
# test spent more on starting Qt than most tests spend on what they check. A shard holds about
# kavron_tests_por_processo tests, so that the shards of the slowest programs still spread over
# every core.
set(kavron_tests_por_processo 30)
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
  set(_quantos 0)
  foreach(_arquivo ${_tests})
    file(STRINGS ${_arquivo} _linhas REGEX "^(TEST|TEST_F|TEST_P)\\(")
    list(LENGTH _linhas _n)
    math(EXPR _quantos "${_quantos} + ${_n}")
  endforeach()
  math(EXPR _shards "(${_quantos} + ${kavron_tests_por_processo} - 1) / ${kavron_tests_por_processo}")
  math(EXPR _ultimo "${_shards} - 1")
  foreach(_i RANGE ${_ultimo})
    add_test(NAME test_${folder}/${_i} COMMAND test_${folder} --gtest_brief=1)
    set_tests_properties(test_${folder}/${_i} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${_i}"
      TIMEOUT 1200)
  endforeach()
endforeach()

# The load's tests run the checkout stand-in on what the load wrote.
if(TARGET test_pos AND TARGET pdv-standin)
  add_dependencies(test_pos pdv-standin)
endif()
# The quick report's tests read the checkouts through the communication program's stand-in.
if(TARGET test_pos AND TARGET vbdcom3-standin)
  add_dependencies(test_pos vbdcom3-standin)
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
# The whole walk of every window with odd input, on the engine the run names (ctest -L passeio):
# longer than a plain run, which walks a seeded part of it.
if(TARGET test_setup)
  add_test(NAME passeio_completo COMMAND test_setup --gtest_filter=Grupos/PasseioJanelas.*)
  set_tests_properties(passeio_completo PROPERTIES LABELS passeio TIMEOUT 3600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KAVRON_PASSEIO=completo")
endif()
# The layout of every window on the screens the stores' machines have, each an offscreen screen
# of that size.
if(TARGET test_setup)
  foreach(_tela 1600x1000 1366x768)
    add_test(NAME telas/${_tela} COMMAND test_setup --gtest_filter=JanelasNaTela.*)
    set_tests_properties(telas/${_tela} PROPERTIES TIMEOUT 1200 ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/setup/tela-${_tela}.json;KAVRON_TELA=${_tela}")
  endforeach()
endif()
