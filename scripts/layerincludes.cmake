# The lowest folders of the sources include no folder above them:
#   platform <- db <- common <- the engine <- screens <- app
# platform includes only platform; db includes platform and db; common includes platform, db and
# common. An include names its folder first ("db/database.h", <db/database.h>, or a relative
# "../db/database.h" resolved from the including file); one whose folder is another folder of the
# sources, not below the includer, climbs. Every climbing include is listed, then the run fails.
#   cmake -DQUORIN_SOURCE_ROOT=<src> -P layerincludes.cmake
# The build runs it before the first library is compiled (src/CMakeLists.txt).
cmake_minimum_required(VERSION 3.25)
if(NOT QUORIN_SOURCE_ROOT OR NOT IS_DIRECTORY "${QUORIN_SOURCE_ROOT}")
  message(FATAL_ERROR "layerincludes: no source folder given (-DQUORIN_SOURCE_ROOT=<src>)")
endif()
get_filename_component(root "${QUORIN_SOURCE_ROOT}" ABSOLUTE)

# Each folder, lowest first: a folder may include itself and the ones before it.
set(layers platform db common)

file(GLOB folders LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
set(known)
foreach(f IN LISTS folders)
  if(IS_DIRECTORY "${root}/${f}")
    list(APPEND known "${f}")
  endif()
endforeach()

set(climbs)
set(allowed)
set(checked 0)
foreach(layer IN LISTS layers)
  list(APPEND allowed ${layer})
  if(NOT IS_DIRECTORY "${root}/${layer}")
    continue()
  endif()
  file(GLOB_RECURSE sources "${root}/${layer}/*.h" "${root}/${layer}/*.hpp" "${root}/${layer}/*.cpp" "${root}/${layer}/*.cxx"
       "${root}/${layer}/*.inc")
  list(SORT sources)
  foreach(source IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    file(RELATIVE_PATH shown "${root}" "${source}")
    get_filename_component(here "${source}" DIRECTORY)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
      if(header MATCHES "^\\.\\.?/")
        # A relative include: the folder it lands in, seen from the sources' root.
        get_filename_component(target "${here}/${header}" ABSOLUTE)
        file(RELATIVE_PATH header "${root}" "${target}")
        if(header MATCHES "^\\.\\./")
          list(APPEND climbs "${shown}: ${line} (outside the sources)")
          continue()
        endif()
      endif()
      if(NOT header MATCHES "/")
        continue()
      endif()
      string(REGEX REPLACE "/.*$" "" folder "${header}")
      if(folder IN_LIST known AND NOT folder IN_LIST allowed)
        string(STRIP "${line}" line)
        string(REPLACE ";" ", " below "${allowed}")
        list(APPEND climbs "${shown}: ${line} (${layer} may include only ${below})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(climbs)
  list(LENGTH climbs n)
  string(REPLACE ";" "\n  " text "${climbs}")
  message(FATAL_ERROR "${n} include(s) climb above their folder:\n  ${text}\n"
                      "A folder includes only those below it: platform <- db <- common <- the engine <- screens <- app.")
endif()
string(REPLACE ";" ", " names "${layers}")
message(STATUS "layerincludes: ${checked} files of ${names}, no include climbs")
