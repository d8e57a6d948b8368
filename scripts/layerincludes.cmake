# The lowest folders of the sources include no folder above them:
#   platform <- db <- common <- payroll/rules <- the engine <- screens <- app
# platform includes only platform; db includes platform and db; common includes platform, db and
# common; payroll/rules (the pay rules the employee records and both pay runs share) includes
# platform, db, common and payroll/rules. An include names its folder first ("db/database.h",
# <db/database.h>, or a relative "../db/database.h" resolved from the including file); one whose
# folder is another folder of the sources, not below the includer, climbs. A part of a folder that
# is a layer of its own ("payroll/rules/...") counts as that layer; the rest of its folder counts
# as the folder ("payroll/paygen/..." is payroll).
# An engine folder may also be held to the lower part of another: employees/ includes of payroll/
# only payroll/rules/ (the records below the pay runs). A layer or part not there is skipped.
# Every climbing include is listed, then the run fails.
#   cmake -DQUORIN_SOURCE_ROOT=<src> -P layerincludes.cmake
# The build runs it before the first library is compiled (src/CMakeLists.txt).
cmake_minimum_required(VERSION 3.25)
if(NOT QUORIN_SOURCE_ROOT OR NOT IS_DIRECTORY "${QUORIN_SOURCE_ROOT}")
  message(FATAL_ERROR "layerincludes: no source folder given (-DQUORIN_SOURCE_ROOT=<src>)")
endif()
get_filename_component(root "${QUORIN_SOURCE_ROOT}" ABSOLUTE)

# Each layer, lowest first: a layer may include itself and the ones before it.
set(layers platform db common payroll/rules)
# "folder=part": the folder may include, of the part's folder, only the part.
set(held employees=payroll/rules)

file(GLOB folders LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
set(known)
foreach(f IN LISTS folders)
  if(IS_DIRECTORY "${root}/${f}")
    list(APPEND known "${f}")
  endif()
endforeach()
# The layers that are parts of a folder, known as folders of their own.
set(parts)
foreach(layer IN LISTS layers)
  if(layer MATCHES "/" AND IS_DIRECTORY "${root}/${layer}")
    list(APPEND parts "${layer}")
    list(APPEND known "${layer}")
  endif()
endforeach()

# The sources of one folder (or part), sorted.
function(sources_of folder out)
  file(GLOB_RECURSE found "${root}/${folder}/*.h" "${root}/${folder}/*.hpp" "${root}/${folder}/*.cpp"
       "${root}/${folder}/*.cxx" "${root}/${folder}/*.inc")
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The includes of one source, each as "line|header" with the header seen from the sources' root
# (a relative include resolved from the including file; "|" before a header outside the sources).
function(includes_of source out)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  get_filename_component(here "${source}" DIRECTORY)
  set(result)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    string(REGEX REPLACE "^#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
    if(header MATCHES "^\\.\\.?/")
      get_filename_component(target "${here}/${header}" ABSOLUTE)
      file(RELATIVE_PATH header "${root}" "${target}")
      if(header MATCHES "^\\.\\./")
        set(header "..")
      endif()
    endif()
    string(REPLACE ";" "," line "${line}")
    list(APPEND result "${line}|${header}")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The folder an include names: a layer that is a part of a folder when the header is in it, else
# the header's first folder; empty for a header without a folder.
function(folder_of header out)
  set(folder "")
  if(header MATCHES "/")
    string(REGEX REPLACE "/.*$" "" folder "${header}")
    foreach(part IN LISTS parts)
      string(LENGTH "${part}/" n)
      string(SUBSTRING "${header}" 0 ${n} head)
      if(head STREQUAL "${part}/")
        set(folder "${part}")
      endif()
    endforeach()
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

set(climbs)
set(allowed)
set(checked 0)
foreach(layer IN LISTS layers)
  list(APPEND allowed ${layer})
  if(NOT IS_DIRECTORY "${root}/${layer}")
    continue()
  endif()
  sources_of("${layer}" sources)
  foreach(source IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    file(RELATIVE_PATH shown "${root}" "${source}")
    includes_of("${source}" incs)
    foreach(inc IN LISTS incs)
      string(REGEX REPLACE "^(.*)\\|([^|]*)$" "\\1" line "${inc}")
      string(REGEX REPLACE "^(.*)\\|([^|]*)$" "\\2" header "${inc}")
      if(header STREQUAL "..")
        list(APPEND climbs "${shown}: ${line} (outside the sources)")
        continue()
      endif()
      folder_of("${header}" folder)
      if(folder AND folder IN_LIST known AND NOT folder IN_LIST allowed)
        string(REPLACE ";" ", " below "${allowed}")
        list(APPEND climbs "${shown}: ${line} (${layer} may include only ${below})")
      endif()
    endforeach()
  endforeach()
endforeach()

set(heldnames)
foreach(rule IN LISTS held)
  string(REGEX REPLACE "=.*$" "" folder "${rule}")
  string(REGEX REPLACE "^.*=" "" part "${rule}")
  string(REGEX REPLACE "/.*$" "" partof "${part}")
  if(NOT IS_DIRECTORY "${root}/${folder}" OR NOT IS_DIRECTORY "${root}/${part}")
    continue()
  endif()
  list(APPEND heldnames "${folder}")
  sources_of("${folder}" sources)
  foreach(source IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    file(RELATIVE_PATH shown "${root}" "${source}")
    includes_of("${source}" incs)
    foreach(inc IN LISTS incs)
      string(REGEX REPLACE "^(.*)\\|([^|]*)$" "\\1" line "${inc}")
      string(REGEX REPLACE "^(.*)\\|([^|]*)$" "\\2" header "${inc}")
      string(REGEX REPLACE "/.*$" "" first "${header}")
      if(header MATCHES "/" AND first STREQUAL "${partof}")
        folder_of("${header}" landed)
        if(NOT landed STREQUAL "${part}")
          list(APPEND climbs "${shown}: ${line} (${folder} may include of ${partof} only ${part})")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(climbs)
  list(LENGTH climbs n)
  string(REPLACE ";" "\n  " text "${climbs}")
  message(FATAL_ERROR "${n} include(s) climb above their folder:\n  ${text}\n"
                      "A folder includes only those below it: platform <- db <- common <- payroll/rules <- the engine "
                      "<- screens <- app; employees includes of payroll only payroll/rules.")
endif()
set(names)
foreach(layer IN LISTS layers)
  if(IS_DIRECTORY "${root}/${layer}")
    list(APPEND names "${layer}")
  endif()
endforeach()
list(APPEND names ${heldnames})
string(REPLACE ";" ", " names "${names}")
message(STATUS "layerincludes: ${checked} files of ${names}, no include climbs")
