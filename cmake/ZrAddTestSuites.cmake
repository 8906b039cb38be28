# Run by CTest before the tests (see zr_discover_test_suites in ZrDeliverable.cmake): lists the
# tests of a GoogleTest program and writes CTest tests that each run up to TEST_BATCH tests in one
# process. A suite of more than TEST_BATCH tests is split ("<prefix><Suite>.<n>"); smaller suites
# that follow one another share a process up to TEST_BATCH tests ("<prefix><Suite>", or
# "<prefix><First>..<Last>" for several, named by the first and the last). Suites named in
# TEST_SINGLE run one test per process ("<prefix><Suite>.<Test>"). Arguments:
# TEST_EXECUTABLE, TEST_PREFIX, TEST_PROPERTIES (name;value pairs for every test), TEST_BATCH,
# TEST_SINGLE, CTEST_FILE (written), TEST_DISCOVERY_TIMEOUT.
cmake_policy(VERSION 3.25)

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
set(suites)
foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_0-9/]+)\\.( +#.*)?$")
        set(suite ${CMAKE_MATCH_1})
        list(APPEND suites ${suite})
        set(tests_${suite})
    elseif(suite AND line MATCHES "^  ([A-Za-z_0-9/]+)")
        set(test ${CMAKE_MATCH_1})
        # Disabled tests do not run under a filter that names them by pattern; they are left out.
        if(NOT test MATCHES "^DISABLED_" AND NOT suite MATCHES "^DISABLED_|/DISABLED_")
            list(APPEND tests_${suite} ${test})
        endif()
    endif()
endforeach()

set(properties)
foreach(property IN LISTS TEST_PROPERTIES)
    string(APPEND properties " [==[${property}]==]")
endforeach()

set(script)
macro(add_entry name filter)
    string(APPEND script "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n")
    if(properties)
        string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES${properties})\n")
    endif()
endmacro()

# Small suites wait in a pack until the next one would not fit.
set(pack_names)
set(pack_filters)
set(pack_count 0)
macro(flush_pack)
    if(pack_count GREATER 0)
        list(GET pack_names 0 pack_name)
        list(LENGTH pack_names pack_suites)
        if(pack_suites GREATER 1)
            list(GET pack_names -1 last)
            string(APPEND pack_name "..${last}")
        endif()
        list(JOIN pack_filters ":" pack_filter)
        add_entry("${TEST_PREFIX}${pack_name}" "${pack_filter}")
    endif()
    set(pack_names)
    set(pack_filters)
    set(pack_count 0)
endmacro()

foreach(suite IN LISTS suites)
    set(tests ${tests_${suite}})
    list(LENGTH tests count)
    if(count EQUAL 0)
        continue()
    endif()
    if(suite IN_LIST TEST_SINGLE)
        foreach(test IN LISTS tests)
            add_entry("${TEST_PREFIX}${suite}.${test}" "${suite}.${test}")
        endforeach()
    elseif(count LESS TEST_BATCH)
        math(EXPR total "${pack_count} + ${count}")
        if(total GREATER TEST_BATCH)
            flush_pack()
        endif()
        list(APPEND pack_names ${suite})
        list(APPEND pack_filters "${suite}.*")
        math(EXPR pack_count "${pack_count} + ${count}")
    elseif(count EQUAL TEST_BATCH)
        add_entry("${TEST_PREFIX}${suite}" "${suite}.*")
    else()
        set(batch 0)
        set(first 0)
        while(first LESS count)
            list(SUBLIST tests ${first} ${TEST_BATCH} part)
            math(EXPR first "${first} + ${TEST_BATCH}")
            math(EXPR batch "${batch} + 1")
            list(TRANSFORM part PREPEND "${suite}.")
            list(JOIN part ":" filter)
            add_entry("${TEST_PREFIX}${suite}.${batch}" "${filter}")
        endwhile()
    endif()
endforeach()
flush_pack()

file(WRITE "${CTEST_FILE}" "${script}")
