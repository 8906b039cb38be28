# Precompiled headers: the Qt and standard headers most sources include, in sets that grow with
# the Qt modules a target reaches through its links (none, Core, Gui, Widgets); test programs add
# GoogleTest. Each set is precompiled once, by an object library of its own, and reused by every
# target that matches it. GCC takes a precompiled header only where every macro it was made with is
# defined alike (a deliverable's export macro rules it out as the maker) and only with the same code
# model: libraries build -fPIC and so do programs that link Qt (Qt adds -fPIC), while a program
# without Qt builds -fPIE alone and gets none.
set(ZR_PCH_HEADERS_Std
    <algorithm> <cstdint> <cstring> <functional> <memory> <optional> <stdexcept> <string>
    <utility> <vector>)
set(ZR_PCH_HEADERS_Core
    <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QList> <QObject> <QProcess>
    <QString> <QStringList> <QThread> <QTimer> <QVariant>)
set(ZR_PCH_HEADERS_Gui <QIcon> <QImage> <QPainter> <QPixmap>)
set(ZR_PCH_HEADERS_Widgets <QApplication> <QWidget>)
set(ZR_PCH_HEADERS_Tests <gtest/gtest.h> <QElapsedTimer> <QTemporaryDir>)

# zr_precompile_headers(<target> [TESTS])
# Gives <target> the precompiled header set of its Qt modules; TESTS for a test program.
function(zr_precompile_headers target)
    cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
    get_target_property(todo ${target} LINK_LIBRARIES)
    set(seen)
    while(todo)
        list(POP_FRONT todo lib)
        if(NOT TARGET "${lib}" OR lib IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${lib})
        get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
        if(more)
            list(APPEND todo ${more})
        endif()
    endwhile()

    set(kind Std)
    set(headers ${ZR_PCH_HEADERS_Std})
    set(links)
    foreach(module Core Gui Widgets)
        if(Qt5::${module} IN_LIST seen)
            set(kind ${module})
            list(APPEND headers ${ZR_PCH_HEADERS_${module}})
            list(APPEND links Qt5::${module})
        endif()
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL EXECUTABLE AND kind STREQUAL Std)
        return()
    endif()
    if(ARG_TESTS)
        string(APPEND kind Tests)
        list(APPEND headers ${ZR_PCH_HEADERS_Tests})
        list(APPEND links GTest::gtest)
    endif()

    set(maker ZrPrecompiled${kind})
    if(NOT TARGET ${maker})
        set(source ${CMAKE_BINARY_DIR}/precompiled/${maker}.cpp)
        file(CONFIGURE OUTPUT ${source} CONTENT "")
        add_library(${maker} OBJECT ${source})
        target_link_libraries(${maker} PRIVATE ${links})
        target_precompile_headers(${maker} PRIVATE ${headers})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${maker})
endfunction()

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
    zr_precompile_headers(${name})
    zr_install_target(${name})
endfunction()

# zr_unity_build(<target>)
# Compiles <target>'s sources in batches of ZR_UNITY_BATCH_SIZE, one object each (a unity build):
# the headers, GoogleTest's templates and Qt's inline code are compiled once per batch instead of
# once per file. A file in a batch sees the names of the files before it, so names in anonymous
# namespaces must differ between the files of a target. Sources with compile definitions or
# options of their own (zr_path_definitions) and sources of other targets are compiled alone; a
# target with the property UNITY_BUILD set to OFF is not batched. The batches are written when the
# whole project has been read (definitions may come later, from other folders) and include their
# sources by relative paths, so a clone in another folder builds them from the compiler cache (CMake's own
# batches name absolute paths).
# GCC takes the sources of a batch for headers and warns of every fixture in an anonymous
# namespace (-Wsubobject-linkage), which only matters in a real header.
function(zr_unity_build target)
    if(ZR_UNITY_BUILD)
        target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
        # Run when the whole project has been read: a deferred call reads its arguments when it
        # runs, so the name goes in as written text.
        cmake_language(EVAL CODE
            "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _zr_write_unity_batches [[${target}]])")
    endif()
endfunction()

function(_zr_write_unity_batches target)
    get_target_property(unity ${target} UNITY_BUILD)
    if(NOT unity STREQUAL "unity-NOTFOUND" AND NOT unity STREQUAL "" AND NOT unity)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    # A source that another target compiles as well stays alone: the property that keeps a batched
    # source from being compiled by itself holds for the whole directory.
    set(shared)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(other ${targets})
        if(NOT other STREQUAL target)
            get_target_property(other_sources ${other} SOURCES)
            foreach(other_source ${other_sources})
                cmake_path(ABSOLUTE_PATH other_source BASE_DIRECTORY ${dir})
                list(APPEND shared ${other_source})
            endforeach()
        endif()
    endforeach()
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(out ${binary_dir}/CMakeFiles/${target}.dir/ZrUnity)
    set(batch)
    set(index 0)
    list(LENGTH sources left)
    foreach(source ${sources})
        math(EXPR left "${left} - 1")
        if(source MATCHES "\\.cpp$")
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
            get_source_file_property(definitions ${source} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
            get_source_file_property(options ${source} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
            if(NOT definitions AND NOT options AND NOT source IN_LIST shared)
                list(APPEND batch ${source})
            endif()
        endif()
        list(LENGTH batch size)
        if(size EQUAL ZR_UNITY_BATCH_SIZE OR (left EQUAL 0 AND size GREATER 0))
            set(content "")
            foreach(member ${batch})
                cmake_path(RELATIVE_PATH member BASE_DIRECTORY ${out} OUTPUT_VARIABLE relative)
                string(APPEND content "#include \"${relative}\"\n")
            endforeach()
            set(file ${out}/unity_${index}.cxx)
            file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
            set_source_files_properties(${batch} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
            set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
            target_sources(${target} PRIVATE ${file})
            set(batch)
            math(EXPR index "${index} + 1")
        endif()
    endforeach()
endfunction()

# zr_add_tests(<Name> SOURCES ... [LIBRARY <target>] [LINKS ...] [FIXTURES ...] [BATCH <n>]
#              [SINGLE <suite> ...])
# Declares the test executable <Name>Tests of a deliverable; its GoogleTest cases are
# listed when the program is linked, up to <n> tests per process (default 20; SINGLE: one
# test per process for the suites named), and carry the label <Name>. The program links the
# library <Name>, or LIBRARY where one library has more than one test program.
function(zr_add_tests name)
    if(NOT ZR_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "LIBRARY;BATCH" "SOURCES;LINKS;FIXTURES;SINGLE" ${ARGN})
    if(NOT ARG_LIBRARY)
        set(ARG_LIBRARY ${name})
    endif()
    set(exe ${name}Tests)
    add_executable(${exe} ${ARG_SOURCES})
    target_link_libraries(${exe} PRIVATE ${ARG_LIBRARY} ${ARG_LINKS} ZrTestSupport GTest::gmock)
    set_target_properties(${exe} PROPERTIES
        AUTOMOC ON
        AUTORCC ON
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    zr_precompile_headers(${exe} TESTS)
    zr_unity_build(${exe})
    set(props LABELS ${name})
    if(ARG_FIXTURES)
        list(APPEND props FIXTURES_REQUIRED "${ARG_FIXTURES}")
    endif()
    # The test main defaults QT_QPA_PLATFORM to offscreen, and the test support library has the
    # fixture's server file compiled in: discovery would split a list of environment entries.
    set(batch)
    if(ARG_BATCH)
        set(batch BATCH ${ARG_BATCH})
    endif()
    zr_discover_test_suites(${exe} PREFIX "${name}." ${batch} SINGLE ${ARG_SINGLE} PROPERTIES ${props})
endfunction()

# zr_discover_test_suites(<target> PREFIX <prefix> [BATCH <n>] [SINGLE <suite> ...]
#                         [PROPERTIES <name> <value> ...])
# Like gtest_discover_tests in its POST_BUILD mode, but one CTest test runs up to <n> tests
# (default 20) in one process, of one suite or of small suites that follow one another: they share
# its start and whatever the program sets up once.
# The suites named after SINGLE run one test per process. The list is written when the program is
# linked (cmake/ZrAddTestSuites.cmake), in the build's parallel jobs rather than by CTest one
# program after another before the first test; CTest writes it again only where it is missing or
# older than the program.
set(ZR_ADD_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ZrAddTestSuites.cmake)
function(zr_discover_test_suites target)
    cmake_parse_arguments(ARG "" "PREFIX;BATCH" "SINGLE;PROPERTIES" ${ARGN})
    if(NOT ARG_BATCH)
        set(ARG_BATCH 20)
    endif()
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
    set(tests "${base}_tests.cmake")
    set(discover "${base}_discover.cmake")
    set(program "$<TARGET_FILE:${target}>")
    string(CONCAT discover_content
        "set(TEST_EXECUTABLE [==[${program}]==])\n"
        "set(TEST_PREFIX [==[${ARG_PREFIX}]==])\n"
        "set(TEST_PROPERTIES [==[${ARG_PROPERTIES}]==])\n"
        "set(TEST_BATCH ${ARG_BATCH})\n"
        "set(TEST_SINGLE [==[${ARG_SINGLE}]==])\n"
        "set(CTEST_FILE [==[${tests}]==])\n"
        "set(TEST_DISCOVERY_TIMEOUT 60)\n"
        "include([==[${ZR_ADD_TEST_SUITES_SCRIPT}]==])\n")
    file(GENERATE OUTPUT "${discover}" CONTENT "${discover_content}")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -P "${discover}"
        BYPRODUCTS "${tests}"
        VERBATIM)
    string(CONCAT content
        "if(EXISTS [==[${program}]==])\n"
        "  if(NOT EXISTS [==[${tests}]==] OR NOT [==[${tests}]==] IS_NEWER_THAN [==[${program}]==]\n"
        "     OR NOT [==[${tests}]==] IS_NEWER_THAN [==[${discover}]==])\n"
        "    include([==[${discover}]==])\n"
        "  endif()\n"
        "  include([==[${tests}]==])\n"
        "else()\n"
        "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
        "endif()\n")
    file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# zr_add_include_order_test(<label> <heading>)
# The test <label>.IncludeOrder: no include of this folder's Source/ runs from a lower area folder
# to a higher one; the folders' order is the list under <heading> in docs/architecture.md.
function(zr_add_include_order_test label heading)
    if(NOT ZR_BUILD_TESTS)
        return()
    endif()
    add_test(NAME ${label}.IncludeOrder
        COMMAND ${ZR_SYSTEM_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/check-include-order.py
                ${CMAKE_CURRENT_SOURCE_DIR}/Source ${PROJECT_SOURCE_DIR}/docs/architecture.md "${heading}")
    set_tests_properties(${label}.IncludeOrder PROPERTIES LABELS ${label})
endfunction()

# zr_add_benchmark(<name> SOURCES ... [LINKS ...])
function(zr_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
    zr_precompile_headers(${name})
endfunction()

# zr_path_definitions(<target> <NAME>="<path>" ...)
# Paths of this build (source, build or temporary folder) for the sources of <target> that name
# them, directly or through a header of the project that they include by name. Such a path is not
# compiled into the objects that use it: <NAME> names a C string that one small generated source of
# <target> holds, so every object is alike in a clone in another folder and comes from the compiler
# cache. <NAME> is then not a string literal (QString::fromUtf8(<NAME>), not QStringLiteral).
# Paths of the system (under /usr/) stay literal definitions, alike in every clone. The uses are
# found when CMake configures: a source that starts naming one needs a new configure run (touching
# the CMakeLists.txt that declares it does).
function(zr_path_definitions target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(binary_dir ${target} BINARY_DIR)
    get_property(indexed GLOBAL PROPERTY ZR_PROJECT_HEADERS_INDEXED)
    if(NOT indexed)
        file(GLOB_RECURSE headers ${CMAKE_SOURCE_DIR}/Projects/*.h ${CMAKE_SOURCE_DIR}/tools/*.h
             ${CMAKE_SOURCE_DIR}/benchmarks/*.h)
        foreach(header ${headers})
            cmake_path(GET header FILENAME name)
            set_property(GLOBAL APPEND PROPERTY "ZR_PROJECT_HEADER:${name}" ${header})
        endforeach()
        set_property(GLOBAL PROPERTY ZR_PROJECT_HEADERS_INDEXED TRUE)
    endif()

    # The values: a header per name (the same text in every clone) and one source for this call.
    set(out ${binary_dir}/CMakeFiles/${target}.dir/ZrPaths)
    get_property(calls TARGET ${target} PROPERTY ZR_PATH_DEFINITION_CALLS)
    if(NOT calls)
        set(calls 0)
    endif()
    math(EXPR calls "${calls} + 1")
    set_property(TARGET ${target} PROPERTY ZR_PATH_DEFINITION_CALLS ${calls})
    set(values "")
    foreach(definition ${ARGN})
        if(NOT definition MATCHES "^([A-Z0-9_]+)=\"(.*)\"$")
            message(FATAL_ERROR "zr_path_definitions(${target}): not NAME=\"path\": ${definition}")
        endif()
        set(name ${CMAKE_MATCH_1})
        set(value "${CMAKE_MATCH_2}")
        if(value MATCHES "^/usr/")
            set(literal_${name} "${definition}")
            continue()
        endif()
        set(symbol zrPath_${target}_${name})
        string(APPEND values "const char ${symbol}[] = \"${value}\";\n")
        file(CONFIGURE OUTPUT ${out}/${name}.h CONTENT
             "// Generated: a path of this build, held by one source of the program.\nextern \"C\" const char ${symbol}[];\n#define ${name} ${symbol}\n")
    endforeach()
    if(values)
        file(GENERATE OUTPUT ${out}/paths_${calls}.c CONTENT "${values}")
        set_source_files_properties(${out}/paths_${calls}.c TARGET_DIRECTORY ${target}
            PROPERTIES GENERATED ON SKIP_PRECOMPILE_HEADERS ON SKIP_AUTOGEN ON)
        target_sources(${target} PRIVATE ${out}/paths_${calls}.c)
    endif()

    foreach(source ${sources})
        if(NOT source MATCHES "\\.(c|cpp)$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
        if(NOT EXISTS ${source})
            continue()
        endif()
        _zr_names_used(${source} names)
        foreach(definition ${ARGN})
            string(REGEX REPLACE "=.*" "" name "${definition}")
            if(NOT name IN_LIST names)
                continue()
            endif()
            if(DEFINED literal_${name})
                set_property(SOURCE ${source} TARGET_DIRECTORY ${target}
                    APPEND PROPERTY COMPILE_DEFINITIONS "${definition}")
            else()
                set_property(SOURCE ${source} TARGET_DIRECTORY ${target}
                    APPEND PROPERTY COMPILE_OPTIONS -include ${out}/${name}.h)
            endif()
        endforeach()
    endforeach()
endfunction()

# The ZR_* names in <file> and in the project's headers it includes by name, transitively;
# remembered per file.
function(_zr_names_used file out)
    get_property(known GLOBAL PROPERTY "ZR_NAMES_USED:${file}" SET)
    if(known)
        get_property(names GLOBAL PROPERTY "ZR_NAMES_USED:${file}")
        set(${out} "${names}" PARENT_SCOPE)
        return()
    endif()
    set_property(GLOBAL PROPERTY "ZR_NAMES_USED:${file}" "")
    file(STRINGS ${file} lines REGEX "ZR_[A-Z0-9_]+|#include \"")
    set(names)
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*#[ \t]*include \"([^\"]+)\"")
            cmake_path(GET CMAKE_MATCH_1 FILENAME included)
            get_property(candidates GLOBAL PROPERTY "ZR_PROJECT_HEADER:${included}")
            foreach(header ${candidates})
                _zr_names_used(${header} more)
                list(APPEND names ${more})
            endforeach()
        else()
            string(REGEX MATCHALL "ZR_[A-Z0-9_]+" found "${line}")
            list(APPEND names ${found})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES names)
    set_property(GLOBAL PROPERTY "ZR_NAMES_USED:${file}" "${names}")
    set(${out} "${names}" PARENT_SCOPE)
endfunction()
