#pragma once

#include "../FileFormats/ZrFileFormatsTestSupport.h"
#include "ZrLogCapture.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace ZrProcessTest {

using ZrFileFormatsTest::readFile;
using ZrFileFormatsTest::writeFile;

// The messages of one of the installer's source files.
class LogCapture : public ZrTest::LogCapture
{
public:
    explicit LogCapture(const char *sourceFile)
        : ZrTest::LogCapture("CorvellaInstaller", sourceFile)
    {
    }
};

} // namespace ZrProcessTest
