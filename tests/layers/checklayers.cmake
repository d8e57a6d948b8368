# Runs the layer check of the build over the fixture folder beside this file, whose five climbing
# includes it must list and fail on (and no allowed include), then over the real sources, which it
# must pass.
#   cmake -DQUORIN_SOURCE_DIR=<checkout> -P checklayers.cmake
set(check "${QUORIN_SOURCE_DIR}/scripts/layerincludes.cmake")
execute_process(COMMAND "${CMAKE_COMMAND}" "-DQUORIN_SOURCE_ROOT=${CMAKE_CURRENT_LIST_DIR}/fixture" -P "${check}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(out "${out}${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the fixture's climbing includes passed the check:\n${out}")
endif()
foreach(expected
    "5 include(s) climb above their folder"
    "common/session.cpp: #include <payroll/paygen/paygen.h> (common may include only platform, db, common)"
    "db/table.cpp: #  include \"common/context.h\" (db may include only platform, db)"
    "platform/folders.h: #include \"../db/database.h\" (platform may include only platform)"
    "payroll/rules/rates.cpp: #include \"payroll/paygen/paygen.h\" (payroll/rules may include only platform, db, common, payroll/rules)"
    "employees/record.cpp: #include \"../payroll/paygen.h\" (employees may include of payroll only payroll/rules)")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check of the fixture does not say \"${expected}\":\n${out}")
  endif()
endforeach()
foreach(allowed "platform/clock.h" "db/database.h" "common/context.h" "payroll/paygen/paygen.h:" "payroll/rules/rates.h"
        "payroll/rules/days.h" "employees/record.cpp: #include \"payroll/rules" "employees/record.cpp: #include \"../payroll/rules"
        "employees/record.cpp: #include \"common")
  string(FIND "${out}" "  ${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check of the fixture lists an allowed include of ${allowed}:\n${out}")
  endif()
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" "-DQUORIN_SOURCE_ROOT=${QUORIN_SOURCE_DIR}/src" -P "${check}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the sources fail the layer check:\n${out}${err}")
endif()
string(FIND "${out}" "no include climbs" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the layer check of the sources did not run to its end:\n${out}${err}")
endif()
