# devuro_build_identity(<source dir>)
# Sets DEVURO_BUILD_DATE ("YYYY MM DD hh mm", UTC), DEVURO_CUT_IDENTIFIER (the
# same twelve digits run together) and DEVURO_BUILD_CHANGE_SET (the short hash,
# "unknown" outside a checkout) in the caller's scope.  The time is the
# source's, never the clock's: SOURCE_DATE_EPOCH when set, otherwise the last
# commit's time, otherwise the time of the top CMakeLists.txt.  So configuring
# an unchanged tree again writes the same constants and rebuilds nothing.
function(devuro_build_identity source_dir)
  execute_process(COMMAND git rev-parse --short HEAD
                  WORKING_DIRECTORY ${source_dir}
                  OUTPUT_VARIABLE change_set OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE git_result ERROR_QUIET)
  if(NOT git_result EQUAL 0 OR change_set STREQUAL "")
    set(change_set unknown)
  endif()

  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(epoch STREQUAL "")
    execute_process(COMMAND git log -1 --format=%ct
                    WORKING_DIRECTORY ${source_dir}
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_result ERROR_QUIET)
    if(NOT git_result EQUAL 0)
      set(epoch "")
    endif()
  endif()
  if(epoch MATCHES "^[0-9]+$")
    # string(TIMESTAMP) reads the time from SOURCE_DATE_EPOCH when it is set.
    set(saved "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    string(TIMESTAMP date "%Y %m %d %H %M" UTC)
    set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  else()
    file(TIMESTAMP ${source_dir}/CMakeLists.txt date "%Y %m %d %H %M" UTC)
  endif()
  string(REPLACE " " "" cut "${date}")

  set(DEVURO_BUILD_DATE "${date}" PARENT_SCOPE)
  set(DEVURO_CUT_IDENTIFIER "${cut}" PARENT_SCOPE)
  set(DEVURO_BUILD_CHANGE_SET "${change_set}" PARENT_SCOPE)
endfunction()
