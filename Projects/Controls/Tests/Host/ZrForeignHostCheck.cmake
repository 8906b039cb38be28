# Runs the foreign host and checks its exit code and what it printed.
execute_process(COMMAND ${PROGRAM} ${BASE} ${CONTROLS}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "exit code ${result}\n${errors}")
endif()
foreach(expected
        "application type: 4"
        "edit text size: 7"
        "edit text: abc ä (0)"
        "edit text cut: ab\n"
        "edit visible: 1"
        "line edit visible: 1"
        "line edit visible after 2: 0"
        "failures: 0")
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "missing in the output: ${expected}\n${errors}")
    endif()
endforeach()
