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
# Compiles <target>'s sources in batches of ZR_UNITY_BATCH_SIZE, one object each (CMake's unity
# build): the headers, GoogleTest's templates and Qt's inline code are compiled once per batch
# instead of once per file. A file in a batch sees the names of the files before it, so names in
# anonymous namespaces must differ between the files of a target. Sources with compile
# definitions of their own (zr_path_definitions) are compiled alone.
# GCC takes the sources of a batch for headers and warns of every fixture in an anonymous
# namespace (-Wsubobject-linkage), which only matters in a real header.
function(zr_unity_build target)
    if(ZR_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZR_UNITY_BATCH_SIZE})
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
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
    zr_precompile_headers(${exe} TESTS)
    zr_unity_build(${exe})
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
    zr_precompile_headers(${name})
endfunction()

# zr_path_definitions(<target> <NAME>="<path>" ...)
# Compile definitions that hold a folder of this build (source, build or temporary folder): each
# reaches only the sources of <target> that name it, directly or through a header of the project
# that they include by name. Every other object is then alike in a clone in another folder and
# comes from the compiler cache. The uses are found when CMake configures: a source that starts
# naming one needs a new configure run (touching the CMakeLists.txt that declares it does).
function(zr_path_definitions target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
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
    foreach(source ${sources})
        if(NOT source MATCHES "\\.(c|cpp)$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
        if(NOT EXISTS ${source})
            continue()
        endif()
        _zr_names_used(${source} names)
        set(definitions)
        foreach(definition ${ARGN})
            string(REGEX REPLACE "=.*" "" name "${definition}")
            if(name IN_LIST names)
                list(APPEND definitions "${definition}")
            endif()
        endforeach()
        if(definitions)
            set_property(SOURCE ${source} TARGET_DIRECTORY ${target}
                APPEND PROPERTY COMPILE_DEFINITIONS ${definitions})
        endif()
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
