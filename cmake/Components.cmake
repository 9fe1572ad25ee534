# devuro_component(<target> SOURCES <files...> [DEPS <targets...>] [LIBS <libs...>])
# One component is one static library; its folder is its public include folder, and
# DEPS names exactly the components it stands on.
function(devuro_component target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_LIBS} Threads::Threads)
endfunction()

# devuro_tests(<executable> SOURCES <files...> DEPS <targets...>)
# A GoogleTest program whose cases CTest runs one by one.
function(devuro_tests exe)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300)
endfunction()

# devuro_benchmark(<executable> SOURCES <files...> DEPS <targets...>)
# Built with everything else, never run as a test.
function(devuro_benchmark exe)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
