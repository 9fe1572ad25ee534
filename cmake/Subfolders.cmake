# Adds every listed subfolder that holds a CMakeLists.txt, so that a component
# joins the build by existing.
macro(devuro_subfolders)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
