#pragma once

#include "../Tools/ZrToolsTestSupport.h"
#include "ZrModalDriver.h"
#include "ZrTcpPortCheckerWidget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

namespace ZrWizardTest {

// The modal window driver of all tests.
using ZrTest::ModalDriver;
using ZrTest::SeenBox;
using ZrTest::typeAndAccept;

// Clicks the button of the given text inside the widget; false when there is none.
inline bool clickButton(QWidget *widget, const QString &text)
{
    for (QAbstractButton *button : widget->findChildren<QAbstractButton *>()) {
        if (button->text() == text) {
            button->click();
            return true;
        }
    }
    return false;
}

// What a user does on a page before Next: accepts what must be accepted.
inline void acceptAll(QWidget *page)
{
    const auto says = [](const QAbstractButton *button, const char *word) {
        return QString(button->text()).remove(QLatin1Char('&')).contains(QLatin1String(word), Qt::CaseInsensitive);
    };
    for (QRadioButton *radio : page->findChildren<QRadioButton *>()) {
        if (says(radio, "accept") && !says(radio, "not"))
            radio->click();
    }
    for (QCheckBox *box : page->findChildren<QCheckBox *>()) {
        if (says(box, "accept") && !box->isChecked())
            box->click();
    }
}

// Port fields check their ports after a pause; a user sees the result before going on.
inline void waitForPortChecks(QWidget *page)
{
    QDeadlineTimer deadline(10000);
    for (ZrTcpPortCheckerWidget *field : page->findChildren<ZrTcpPortCheckerWidget *>()) {
        while (field->isVisibleTo(page) && field->state() != portAvailable && !deadline.hasExpired())
            QTest::qWait(20);
    }
}

} // namespace ZrWizardTest
