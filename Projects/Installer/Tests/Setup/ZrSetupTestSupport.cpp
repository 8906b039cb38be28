/*
 * Builds a Setup.dat by running the packing script under Python, with each pair passed as one
 * "name=file" argument.
 */
#include "ZrSetupTestSupport.h"
#include "ZrTestSupport.h"

namespace ZrSetupTest {

void pack(const QString &out, const QList<std::pair<QString, QString>> &archives)
{
    QStringList arguments {QString::fromUtf8(ZR_PACK_SETUP_DATA_SCRIPT), out};
    for (const auto &archive : archives)
        arguments << archive.first + '=' + archive.second;
    run(ZrTest::python3(), arguments);
}

} // namespace ZrSetupTest
