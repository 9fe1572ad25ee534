# devuro_check_qt_free_engine(<folder> ALLOWED <targets...>)
# The engine stays free of Qt: no library target defined under the folder may
# reach a Qt library through its links, directly or through other targets,
# except the allowed ones (the foundation's platform services and the image
# conversions, which exist for it).  Checked once the whole tree is read; a
# target that breaks the rule stops the configure step.
function(devuro_check_qt_free_engine folder)
  cmake_parse_arguments(ARG "" "" "ALLOWED" ${ARGN})
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _devuro_qt_free_check [[${folder}]] ${ARG_ALLOWED})")
endfunction()

function(_devuro_targets_below folder out)
  get_property(found DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    _devuro_targets_below(${child} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The chain of links from target to a Qt library ("A -> B -> Qt5::Core"), or
# nothing.  `seen` names the targets already walked.
function(_devuro_qt_chain target seen out)
  set(${out} "" PARENT_SCOPE)
  get_target_property(direct ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(item ${direct} ${interface})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item MATCHES "^Qt5?::" OR item MATCHES "^Qt5")
      set(${out} "${target} -> ${item}" PARENT_SCOPE)
      return()
    endif()
    if(TARGET ${item} AND NOT item IN_LIST seen)
      list(APPEND seen ${item})
      _devuro_qt_chain(${item} "${seen}" chain)
      if(chain)
        set(${out} "${target} -> ${chain}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()

function(_devuro_qt_free_check folder)
  _devuro_targets_below(${folder} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" OR type STREQUAL "UTILITY" OR target IN_LIST ARGN)
      continue()
    endif()
    _devuro_qt_chain(${target} "${target}" chain)
    if(chain)
      message(FATAL_ERROR "Engine target ${target} depends on Qt (${chain}); only ${ARGN} may")
    endif()
  endforeach()
endfunction()
