# Run by CTest before the tests (see zr_discover_test_suites in ZrDeliverable.cmake): lists the
# tests of a GoogleTest program and writes one CTest test per test suite, which runs the suite's
# tests in one process. Arguments: TEST_EXECUTABLE, TEST_PREFIX, TEST_PROPERTIES (name;value
# pairs for every suite), CTEST_FILE (written), TEST_DISCOVERY_TIMEOUT.
set(script)

execute_process(
    COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    TIMEOUT ${TEST_DISCOVERY_TIMEOUT}
    OUTPUT_VARIABLE output
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    string(REPLACE "\n" "\n    " output "${output}")
    message(FATAL_ERROR "Error listing the tests of ${TEST_EXECUTABLE} (exit ${result}):\n    ${output}")
endif()

string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(suite)
set(count 0)
set(suites)
foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_0-9/]+)\\.( +#.*)?$")
        set(suite ${CMAKE_MATCH_1})
        list(APPEND suites ${suite})
        set(count_${suite} 0)
    elseif(suite AND line MATCHES "^  ([A-Za-z_0-9/]+)")
        if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
            math(EXPR count_${suite} "${count_${suite}} + 1")
        endif()
    endif()
endforeach()

foreach(suite IN LISTS suites)
    set(name "${TEST_PREFIX}${suite}")
    string(APPEND script "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n")
    # A suite whose tests are all disabled runs nothing: it stays listed, as disabled.
    if(count_${suite} EQUAL 0 OR suite MATCHES "^DISABLED_|/DISABLED_")
        string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES DISABLED TRUE)\n")
    endif()
    if(TEST_PROPERTIES)
        set(properties)
        foreach(property IN LISTS TEST_PROPERTIES)
            string(APPEND properties " [==[${property}]==]")
        endforeach()
        string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES${properties})\n")
    endif()
endforeach()

file(WRITE "${CTEST_FILE}" "${script}")
