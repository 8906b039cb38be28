#include "ZrFirebirdErrorText.h"

#include "ZrFirebirdErrorTable_p.h"

#include <algorithm>

const char *getFirebirdErrorText(int sqlCode, int gdsCode)
{
    const ZrFirebirdError *begin = zrFirebirdErrors;
    const ZrFirebirdError *end = zrFirebirdErrors + zrFirebirdErrorCount;
    // The run of one SQLCODE in the descending order; within it the GDSCODEs need not be sorted.
    const auto run = std::equal_range(begin, end, ZrFirebirdError{sqlCode, 0, nullptr},
                                      [](const ZrFirebirdError &a, const ZrFirebirdError &b) {
                                          return a.sqlCode > b.sqlCode;
                                      });
    const auto entry = std::find_if(run.first, run.second,
                                    [gdsCode](const ZrFirebirdError &error) { return error.gdsCode == gdsCode; });
    return entry == run.second ? nullptr : entry->text;
}
