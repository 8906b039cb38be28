#pragma once

#include "../Tools/ZrToolsTestSupport.h"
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

// What the "user" saw of one message box.
struct SeenBox
{
    QMessageBox::Icon icon;
    QString text;
};

// Handles the modal widgets that open while it lives, one step per widget in order: each step
// gets the active modal widget and answers whether it handled it. Message boxes that no step
// handles are recorded and answered with their default (else first) button. A modal widget
// still open after 20 s is closed so a broken test cannot hang.
class ModalDriver
{
public:
    using Step = std::function<bool(QWidget *)>;
    explicit ModalDriver(QList<Step> steps = {})
        : m_steps(std::move(steps))
    {
        m_deadline.start();
        poll();
    }
    ~ModalDriver() { *m_alive = false; }

    const QList<SeenBox> &boxes() const { return m_boxes; }
    bool allStepsDone() const { return m_steps.isEmpty(); }
    bool timedOut() const { return m_timedOut; }

private:
    void poll()
    {
        std::shared_ptr<bool> alive = m_alive;
        QTimer::singleShot(10, [this, alive] {
            if (!*alive)
                return;
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible()) {
                if (!m_steps.isEmpty() && m_steps.first()(modal)) {
                    m_steps.removeFirst();
                    m_deadline.restart();
                } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                    m_boxes.append({box->icon(), box->text()});
                    QAbstractButton *button = box->defaultButton();
                    if (!button && !box->buttons().isEmpty())
                        button = box->buttons().first();
                    if (button)
                        button->click();
                    m_deadline.restart();
                } else if (m_deadline.hasExpired(20000)) {
                    m_timedOut = true;
                    modal->close();
                }
            }
            poll();
        });
    }

    QList<Step> m_steps;
    QList<SeenBox> m_boxes;
    QElapsedTimer m_deadline;
    bool m_timedOut = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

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

// Types the path into a file dialog's name field and accepts, as a user does. (selectFile() leaves
// the field alone once it has the focus, which it gets only when the window is activated.)
inline bool typeAndAccept(QWidget *modal, const QString &path)
{
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!name)
        return false;
    name->setText(path);
    QMetaObject::invokeMethod(dialog, "accept");
    return true;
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
