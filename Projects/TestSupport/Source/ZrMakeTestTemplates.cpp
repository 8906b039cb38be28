// Makes the shared copies of the product's schemas on the fixture's server before the tests that
// copy them start, so that the first tests do not wait on one another making them.

#include "ZrTestDatabase.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    ZrTest::FirebirdServer server;
    QString error;
    if (!ZrTest::firebirdServer(server, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder: %s\n", qPrintable(folder.errorString()));
        return 1;
    }
    const QStringList scripts = {ZrTest::productSchemaScript(), ZrTest::productFilesSchemaScript()};
    for (int i = 0; i < scripts.size(); ++i) {
        if (!ZrTest::createDatabaseFromScripts(folder.filePath(QStringLiteral("%1.fdb").arg(i)), server,
                                               {scripts.at(i)}, &error)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(scripts.at(i)), qPrintable(error));
            return 1;
        }
        std::printf("made %s\n", qPrintable(scripts.at(i)));
    }
    return 0;
}
