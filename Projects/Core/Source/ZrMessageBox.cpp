/*
 * Shows modal message boxes and builds the HTML of standard confirmation questions. The free
 * functions differ mainly in icon and in whether they offer extra texts and a check box; they all
 * pass through runBox(), which sets up a ZrMessageBox on the stack, waits for the answer and
 * returns the button. ZrMessageBox itself adds the default title and the centring, which hangs on
 * its first show event. BuildDefaultText() stands apart and only returns a string for a caller to
 * display.
 */
#include "ZrMessageBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QShowEvent>

ZrMessageBox::ZrMessageBox(QWidget *parent)
    : QMessageBox(parent)
{
    // Set first as a default; runBox() replaces it only when it is given a title.
    setWindowTitle(QCoreApplication::applicationName());
}

// This form takes the title as given, so the application's name is not filled in.
ZrMessageBox::ZrMessageBox(Icon icon, const QString &title, const QString &text,
                           StandardButtons buttons, QWidget *parent, Qt::WindowFlags flags)
    : QMessageBox(icon, title, text, buttons, parent, flags)
{ }

void ZrMessageBox::showEvent(QShowEvent *event)
{
    // The base class goes first, so that the move in firstShowEvent() comes after any placing and
    // sizing done by QMessageBox and is not overridden by it.
    QMessageBox::showEvent(event);
    if (!m_firstShowHandled) {
        // Set before the call, so a show event arriving during it does not start a second
        // centring. Later shows leave the box where the user has moved it.
        m_firstShowHandled = true;
        firstShowEvent(event);
    }
}

void ZrMessageBox::firstShowEvent(QShowEvent *)
{
    // A widget embedded in a foreign window still has its top-level window here, so the box
    // lands in the middle of what the user sees, not of the embedded part.
    QWidget *parent = parentWidget();
    // Without a parent there is nothing to centre on, and the position chosen by Qt stays.
    if (!parent)
        return;
    const QRect target = parent->window()->frameGeometry();
    if (!target.isValid())
        return;
    QRect frame = frameGeometry();
    // For a parent window at (100, 100) of 800 x 600 the centre is (499, 399), and a box of 300 x
    // 200 goes to (350, 300). Frame geometry is used on both sides because move() places a window
    // by its frame.
    frame.moveCenter(target.center());
    move(frame.topLeft());
}

namespace {

int runBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
           const QString &informativeText, const QString &detailedText, const QString &checkBoxText,
           bool *checkBoxState, Zr::MessageBoxButtons buttons, Zr::MessageBoxButton defaultButton)
{
    ZrMessageBox box(parent);
    if (!title.isEmpty())
        box.setWindowTitle(title);
    box.setIcon(icon);
    box.setText(text);
    if (!informativeText.isEmpty())
        box.setInformativeText(informativeText);
    if (!detailedText.isEmpty())
        box.setDetailedText(detailedText);
    // The cast is sound because the Zr values are defined from Qt's own; a new button must be
    // defined the same way.
    box.setStandardButtons(QMessageBox::StandardButtons(int(buttons)));
    // Must follow setStandardButtons(), since Qt accepts as default only a button the box already
    // has. NoButton leaves the choice to Qt.
    box.setDefaultButton(QMessageBox::StandardButton(defaultButton));

    QCheckBox *checkBox = nullptr;
    // Both a place for the state and a label are needed; with an empty label the caller's variable
    // is left untouched.
    if (checkBoxState && !checkBoxText.isEmpty()) {
        checkBox = new QCheckBox(checkBoxText); // the box takes ownership
        checkBox->setChecked(*checkBoxState);
        box.setCheckBox(checkBox);
    }
    const int result = box.exec();
    // Read while the box still exists, as the check box is destroyed with it. The state is written
    // back whichever button closed the box, so a caller that should ignore it after Cancel must
    // test the result.
    if (checkBox)
        *checkBoxState = checkBox->isChecked();
    return result;
}

} // namespace

// The short forms pass null for the check box state, so runBox() creates none.
int ZrCritical(QWidget *parent, const QString &title, const QString &text,
               Zr::MessageBoxButtons buttons, Zr::MessageBoxButton defaultButton)
{
    return runBox(parent, QMessageBox::Critical, title, text, QString(), QString(), QString(),
                  nullptr, buttons, defaultButton);
}

int ZrInformation(QWidget *parent, const QString &title, const QString &text,
                  Zr::MessageBoxButtons buttons, Zr::MessageBoxButton defaultButton)
{
    return runBox(parent, QMessageBox::Information, title, text, QString(), QString(), QString(),
                  nullptr, buttons, defaultButton);
}

// The reference goes on as a pointer: its value on entry is the initial tick, and the final one is
// stored there before the return.
int ZrInformation(QWidget *parent, const QString &title, const QString &text,
                  const QString &informativeText, const QString &detailedText,
                  const QString &checkBoxText, bool &checkBoxState, Zr::MessageBoxButtons buttons,
                  Zr::MessageBoxButton defaultButton)
{
    return runBox(parent, QMessageBox::Information, title, text, informativeText, detailedText,
                  checkBoxText, &checkBoxState, buttons, defaultButton);
}

// The result can be compared directly with Zr::Yes or QMessageBox::Yes, which have the same value.
int ZrQuestion(QWidget *parent, const QString &title, const QString &text,
               Zr::MessageBoxButtons buttons, Zr::MessageBoxButton defaultButton)
{
    return runBox(parent, QMessageBox::Question, title, text, QString(), QString(), QString(),
                  nullptr, buttons, defaultButton);
}

int ZrQuestion(QWidget *parent, const QString &title, const QString &text,
               const QString &informativeText, const QString &detailedText,
               const QString &checkBoxText, bool &checkBoxState, Zr::MessageBoxButtons buttons,
               Zr::MessageBoxButton defaultButton)
{
    return runBox(parent, QMessageBox::Question, title, text, informativeText, detailedText,
                  checkBoxText, &checkBoxState, buttons, defaultButton);
}

int ZrWarning(QWidget *parent, const QString &title, const QString &text,
              Zr::MessageBoxButtons buttons, Zr::MessageBoxButton defaultButton)
{
    return runBox(parent, QMessageBox::Warning, title, text, QString(), QString(), QString(),
                  nullptr, buttons, defaultButton);
}

int ZrWarning(QWidget *parent, const QString &title, const QString &text,
              const QString &informativeText, const QString &detailedText,
              const QString &checkBoxText, bool &checkBoxState, Zr::MessageBoxButtons buttons,
              Zr::MessageBoxButton defaultButton)
{
    return runBox(parent, QMessageBox::Warning, title, text, informativeText, detailedText,
                  checkBoxText, &checkBoxState, buttons, defaultButton);
}

// Takes no title, so the application's name set by the constructor remains.
int ZrShowMessageBox(QWidget *parent, const QString &text, Zr::MessageBoxButtons buttons,
                     Zr::MessageBoxButton defaultButton, QMessageBox::Icon icon)
{
    return runBox(parent, icon, QString(), text, QString(), QString(), QString(), nullptr, buttons,
                  defaultButton);
}

QString BuildDefaultText(ZrDefaultMessageText kind, const QString &name, const QString &warning)
{
    // The leading tag lets Qt's automatic format detection treat the text as rich text, which the
    // coloured warning needs.
    QString text = QStringLiteral("<html>");
    // Each question is a whole sentence with its own literal, so that translators can place the
    // name where their grammar wants it and the translation tools can find the text.
    switch (kind) {
    case ZrDefaultMessageTextDelete:
        text
            += QCoreApplication::translate("QObject", "Do you really want to delete %1?").arg(name);
        break;
    case ZrDefaultMessageTextRemove:
        text
            += QCoreApplication::translate("QObject", "Do you really want to remove %1?").arg(name);
        break;
    case ZrDefaultMessageTextCopy:
        text += QCoreApplication::translate("QObject", "Do you really want to copy %1?").arg(name);
        break;
    case ZrDefaultMessageTextMove:
        text += QCoreApplication::translate("QObject", "Do you really want to move %1?").arg(name);
        break;
    case ZrDefaultMessageTextCut:
        text += QCoreApplication::translate("QObject", "Do you really want to cut %1?").arg(name);
        break;
    case ZrDefaultMessageTextLink:
        text += QCoreApplication::translate("QObject", "Do you really want to link %1?").arg(name);
        break;
    }
    if (!warning.isEmpty())
        text += QStringLiteral("<br/><br/><font color=\"#FF0000\">") + warning
            + QStringLiteral("</font></html>");
    return text;
}
