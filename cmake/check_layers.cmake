# Fails when a file under src/<layer>/ includes a header of a higher layer.
# Usage: cmake -DSOURCE_DIR=<dir holding the layer folders> -P check_layers.cmake
# The layers, bottom to top; a layer may include its own headers and those
# of the layers below it.
set(layers platform core serial display dropfiles door game)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers: SOURCE_DIR not set")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(faults "")
list(LENGTH layers layer_count)
math(EXPR last "${layer_count} - 1")
foreach(index RANGE ${last})
  list(GET layers ${index} layer)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(file ${files})
    # Quoted or angled, and with any "../" in front: every form names the
    # layer folder it reaches into.
    file(STRINGS ${file} includes
         REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*(src/)?[a-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"<]*[\"<](\\.\\./)*(src/)?([a-z_]+)/.*$" "\\3" included
                           "${line}")
      list(FIND layers ${included} included_index)
      if(included_index GREATER index)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        string(APPEND faults "  ${shown}: ${layer}/ includes ${included}/ (a higher layer)\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the layers (${layers}):\n${faults}")
endif()
