# The throw-away Firebird server of the tests. CTest runs FirebirdServer.start before every test
# that requires the fixture FirebirdServer and FirebirdServer.stop after the last of them, also
# when tests fail. The tests find its host, port, user and password in the folder's server.conf,
# whose path is compiled into the test support library.
#
# The server's folder lies in the temporary folder under a short name of this build tree, never
# in the build tree itself: the server's shutdown and online actions fail once its folder's path
# is long (a clone in a deep folder).
if(DEFINED ENV{TMPDIR} AND NOT "$ENV{TMPDIR}" STREQUAL "")
    set(zr_temp "$ENV{TMPDIR}")
else()
    set(zr_temp /tmp)
endif()
string(MD5 zr_build_key "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${zr_build_key}" 0 12 zr_build_key)
set(ZR_FIREBIRD_FIXTURE_DIR ${zr_temp}/zr-firebird-test-${zr_build_key})
set(ZR_FIREBIRD_FIXTURE_FILE ${ZR_FIREBIRD_FIXTURE_DIR}/server.conf)
set(ZR_FIREBIRD_FIXTURE_SCRIPT ${CMAKE_SOURCE_DIR}/scripts/test-firebird-server.sh)

add_test(NAME FirebirdServer.start COMMAND ${ZR_FIREBIRD_FIXTURE_SCRIPT} start ${ZR_FIREBIRD_FIXTURE_DIR})
set_tests_properties(FirebirdServer.start PROPERTIES FIXTURES_SETUP FirebirdServer TIMEOUT 120)
add_test(NAME FirebirdServer.stop COMMAND ${ZR_FIREBIRD_FIXTURE_SCRIPT} stop ${ZR_FIREBIRD_FIXTURE_DIR})
set_tests_properties(FirebirdServer.stop PROPERTIES FIXTURES_CLEANUP FirebirdServer TIMEOUT 60)

# What the test helpers need to find the server, the client's files and the tools.
find_path(ZR_FIREBIRD_HOME firebird.msg
    PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/firebird/3.0 /usr/lib/firebird/3.0
    NO_DEFAULT_PATH)
find_program(ZR_FIREBIRD_ISQL NAMES isql-fb isql-fb3 PATHS /usr/bin)
find_program(ZR_FIREBIRD_GBAK NAMES gbak PATHS /usr/bin)
zr_path_definitions(ZrTestSupport
    ZR_FIREBIRD_FIXTURE_FILE="${ZR_FIREBIRD_FIXTURE_FILE}"
    ZR_FIREBIRD_SERVER_SCRIPT="${ZR_FIREBIRD_FIXTURE_SCRIPT}"
    ZR_FIREBIRD_HOME="${ZR_FIREBIRD_HOME}"
    ZR_FIREBIRD_ISQL="${ZR_FIREBIRD_ISQL}"
    ZR_FIREBIRD_GBAK="${ZR_FIREBIRD_GBAK}"
    ZR_TEST_SCHEMA="${CMAKE_SOURCE_DIR}/Projects/TestSupport/sql/test-schema.sql"
    ZR_PRODUCT_SCHEMA="${CMAKE_SOURCE_DIR}/Projects/TestSupport/sql/product-schema.sql"
    ZR_PRODUCT_FILES_SCHEMA="${CMAKE_SOURCE_DIR}/Projects/TestSupport/sql/product-files-schema.sql")
