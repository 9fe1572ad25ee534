# devuro_component(<target> SOURCES <files...> [DEPS <targets...>] [PRIVATE_DEPS <targets...>]
#                  [LIBS <libs...>] [THREADS])
# One component is one static library; its folder is its public include folder.
# DEPS names the components its headers include, PRIVATE_DEPS those only its
# sources include, LIBS the outside libraries its sources use; THREADS marks a
# component that starts or locks threads itself.
function(devuro_component target)
  cmake_parse_arguments(ARG "THREADS" "" "SOURCES;DEPS;PRIVATE_DEPS;LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS} ${ARG_LIBS})
  if(ARG_THREADS)
    target_link_libraries(${target} PUBLIC Threads::Threads)
  endif()
  devuro_require_targets(${target} ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
endfunction()

# devuro_tests(<executable> SOURCES <files...> DEPS <targets...> [LIBS <libs...>] [THREADS]
#              [LONG])
# A GoogleTest program whose cases CTest runs one by one.  DEPS names the
# component it tests and any other whose headers it includes.  LONG marks a
# program with cases that run for many seconds: a parallel run starts them
# first, so that they overlap the short ones instead of ending the run alone.
function(devuro_tests exe)
  cmake_parse_arguments(ARG "THREADS;LONG" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(ARG_THREADS)
    target_link_libraries(${exe} PRIVATE Threads::Threads)
  endif()
  devuro_require_targets(${exe} ${ARG_DEPS})
  set(environment)
  if(DEVURO_SANITIZE)
    set(environment ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp")
  endif()
  # A long case may take several times its usual time on a loaded machine or
  # under the sanitizers.
  set(cost)
  set(timeout 300)
  if(ARG_LONG)
    set(cost COST 1000)
    set(timeout 900)
  endif()
  gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT ${timeout} ${environment} ${cost})
endfunction()

# devuro_benchmark(<executable> SOURCES <files...> DEPS <targets...>)
# Built with everything else, never run as a test.
function(devuro_benchmark exe)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  devuro_require_targets(${exe} ${ARG_DEPS})
endfunction()

# Components may name components defined later in the tree, so the check that
# every one exists runs once the whole tree is read: a missing one stops the
# configure step instead of becoming a bare library name that fails at link time.
function(devuro_require_targets target)
  if(ARGN)
    # Deferred arguments are read when the call runs, so they are written out now.
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _devuro_check_targets ${target} ${ARGN})")
  endif()
endfunction()

function(_devuro_check_targets target)
  foreach(dep ${ARGN})
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${target} needs ${dep}, which is not part of the build")
    endif()
  endforeach()
endfunction()

# devuro_keep_registrations(<library>...)
# Marks libraries whose objects register themselves from static initialisers
# (event kinds with the event factory, test actions with the action factory,
# hooks on the engine's tasks).  Nothing else refers to such an object, so a plain static link
# would drop it with its registration: every program that links a marked
# library, directly or through another, takes it whole.  (A link option, not a
# whole-archive link item, so that a library reached along several paths is
# loaded once.)
function(devuro_keep_registrations)
  foreach(library ${ARGN})
    target_link_options(${library} INTERFACE
      "SHELL:-Wl,--whole-archive $<TARGET_FILE:${library}> -Wl,--no-whole-archive")
  endforeach()
endfunction()
