# Run with -DSOURCE_DIR=<checkout>: the build's identity comes from the given
# epoch or the last commit, the same on every run, never from the clock.
include(${CMAKE_CURRENT_LIST_DIR}/../../BuildIdentity.cmake)

set(ENV{SOURCE_DATE_EPOCH} 1467338580)
devuro_build_identity(${SOURCE_DIR})
if(NOT DEVURO_BUILD_DATE STREQUAL "2016 07 01 02 03" OR NOT DEVURO_CUT_IDENTIFIER STREQUAL "201607010203")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH ignored: '${DEVURO_BUILD_DATE}' '${DEVURO_CUT_IDENTIFIER}'")
endif()

unset(ENV{SOURCE_DATE_EPOCH})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC git log -1 --format=%cd --date=format-local:%Y%m%d%H%M
                WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE committed OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE git_result ERROR_QUIET)
if(NOT git_result EQUAL 0)
  message(STATUS "no checkout: the commit's time is not checked")
  return()
endif()
devuro_build_identity(${SOURCE_DIR})
if(NOT DEVURO_CUT_IDENTIFIER STREQUAL committed)
  message(FATAL_ERROR "cut identifier ${DEVURO_CUT_IDENTIFIER} is not the last commit's time ${committed}")
endif()
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  message(FATAL_ERROR "the caller's SOURCE_DATE_EPOCH was left set")
endif()
message(STATUS "build identity ${DEVURO_CUT_IDENTIFIER}-${DEVURO_BUILD_CHANGE_SET}")
