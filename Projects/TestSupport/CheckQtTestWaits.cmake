# Every test source that waits with QTRY_* includes ZrQtTestWaits.h itself, so that a wait that
# times out fails its GoogleTest test instead of returning from it quietly. No test source calls
# QCoreApplication::processEvents with a time: it returns at once when no event is pending, so a
# wait around it spins (ZrTest::waitUntil and ZrTest::processEventsFor sleep instead).
file(GLOB_RECURSE sources LIST_DIRECTORIES false "${ROOT}/Projects/*/Tests/*.cpp" "${ROOT}/Projects/*/Tests/*.h"
     "${ROOT}/Projects/*/RoadTests/*.cpp" "${ROOT}/Projects/*/RoadTests/*.h")
set(missing "")
set(spinning "")
foreach(source IN LISTS sources)
    file(READ "${source}" text)
    if(text MATCHES "processEvents\\([^)]*,")
        file(RELATIVE_PATH name "${ROOT}" "${source}")
        string(APPEND spinning "\n  ${name}")
    endif()
    string(FIND "${text}" "QTRY_" wait)
    string(FIND "${text}" "#include \"ZrQtTestWaits.h\"" include)
    if(NOT wait EQUAL -1 AND include EQUAL -1)
        file(RELATIVE_PATH name "${ROOT}" "${source}")
        string(APPEND missing "\n  ${name}")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "These sources wait with QTRY_* without including ZrQtTestWaits.h:${missing}")
endif()
if(spinning)
    message(FATAL_ERROR "These sources call processEvents with a time, which spins in a wait "
                        "(use ZrTest::waitUntil or ZrTest::processEventsFor):${spinning}")
endif()
