#pragma once

#include "ZrHighDpi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QWidget>

// Widget tests: one application object per test, DPI correction reset afterwards (it is
// process-wide), screenshots under the build folder for a look by eye.
class ZrWidgetTest : public ::testing::Test
{
protected:
    void TearDown() override { ZrHighDpi::setDpiCorrectionEnabled(false, 0, 0); }

    // Factor 2 on both axes: base 96, forced 192.
    static void useDoubleDpi() { ZrHighDpi::setDpiCorrectionEnabled(true, 96, 192); }

    // What the widget shows, also saved under the screenshots (ZrControlsTestSupport.cpp: the
    // folder of this build reaches that source alone, the others stay alike in every clone).
    static QImage grab(QWidget &widget, const char *name);

    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QApplication m_application {m_argc, m_argv};
};

class ZrWidgetDebugInformationWindow;

namespace ZrControlsTest {

// The window that the widget's debug information extension shows; null while there is none.
ZrWidgetDebugInformationWindow *debugInformationWindowOf(QWidget &widget);
// Its rows as "<caption> <value>".
QStringList debugInformationRows(ZrWidgetDebugInformationWindow &window);

} // namespace ZrControlsTest
