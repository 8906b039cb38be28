# Runs the C host and checks its exit code and that it found every entry by its plain name.
execute_process(COMMAND ${PROGRAM} ${BASE}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "exit code ${result}\n${errors}")
endif()
foreach(expected
        "found: ZrShowDatabaseStatisticDialog\n"
        "found: SelectDatabaseDialog\n"
        "found: TestDatabaseConnection\n"
        "missing entries: 0\n")
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "missing in the output: ${expected}\n${errors}")
    endif()
endforeach()
