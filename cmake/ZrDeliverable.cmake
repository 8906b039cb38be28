# zr_add_library(<Name> SOURCES ... [PUBLIC_LINKS ...] [PRIVATE_LINKS ...])
# Declares a deliverable: a shared library built from Projects/<Project>/Source with an
# export header <Name>Export.h that defines <NAME>_EXPORT.
function(zr_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LINKS;PRIVATE_LINKS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    string(TOUPPER ${name} upper)
    include(GenerateExportHeader)
    generate_export_header(${name}
        BASE_NAME ${upper}
        EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/include/${name}Export.h)
    target_include_directories(${name} PUBLIC
        ${CMAKE_CURRENT_SOURCE_DIR}/Source
        ${CMAKE_CURRENT_BINARY_DIR}/include)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    set_target_properties(${name} PROPERTIES
        AUTOMOC ON
        AUTORCC ON
        BUILD_RPATH_USE_ORIGIN ON
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
endfunction()

# zr_add_tests(<Name> SOURCES ... [LINKS ...] [FIXTURES ...])
# Declares the test executable <Name>Tests of a deliverable; its GoogleTest cases are
# discovered by CTest when the tests run and carry the label <Name>.
function(zr_add_tests name)
    if(NOT ZR_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;FIXTURES" ${ARGN})
    set(exe ${name}Tests)
    add_executable(${exe} ${ARG_SOURCES})
    target_link_libraries(${exe} PRIVATE ${name} ${ARG_LINKS} ZrTestSupport GTest::gmock)
    set_target_properties(${exe} PROPERTIES
        AUTOMOC ON
        AUTORCC ON
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(props LABELS ${name})
    if(ARG_FIXTURES)
        list(APPEND props FIXTURES_REQUIRED "${ARG_FIXTURES}")
    endif()
    # The test main defaults QT_QPA_PLATFORM to offscreen, and the test support library has the
    # fixture's server file compiled in: discovery would split a list of environment entries.
    gtest_discover_tests(${exe}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        TEST_PREFIX "${name}."
        PROPERTIES ${props})
endfunction()

# zr_add_benchmark(<name> SOURCES ... [LINKS ...])
function(zr_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
endfunction()
