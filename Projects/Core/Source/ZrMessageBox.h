#pragma once

#include "ZrCoreExport.h"

#include <QMessageBox>

namespace Zr {

// The buttons of the free message-box functions; the values are Qt's own and reach the box
// unchanged.
enum MessageBoxButton {
    NoButton = QMessageBox::NoButton,
    Ok = QMessageBox::Ok,
    Save = QMessageBox::Save,
    SaveAll = QMessageBox::SaveAll,
    Open = QMessageBox::Open,
    Yes = QMessageBox::Yes,
    YesToAll = QMessageBox::YesToAll,
    No = QMessageBox::No,
    NoToAll = QMessageBox::NoToAll,
    Abort = QMessageBox::Abort,
    Retry = QMessageBox::Retry,
    Ignore = QMessageBox::Ignore,
    Close = QMessageBox::Close,
    Cancel = QMessageBox::Cancel,
    Discard = QMessageBox::Discard,
    Help = QMessageBox::Help,
    Apply = QMessageBox::Apply,
    Reset = QMessageBox::Reset,
    RestoreDefaults = QMessageBox::RestoreDefaults,
};
Q_DECLARE_FLAGS(MessageBoxButtons, MessageBoxButton)

} // namespace Zr

Q_DECLARE_OPERATORS_FOR_FLAGS(Zr::MessageBoxButtons)

// Fixed to int: a kind outside the list is valid and gives no question text.
enum ZrDefaultMessageText : int {
    ZrDefaultMessageTextDelete = 0,
    ZrDefaultMessageTextRemove = 1,
    ZrDefaultMessageTextCopy = 2,
    ZrDefaultMessageTextMove = 3,
    ZrDefaultMessageTextCut = 4,
    ZrDefaultMessageTextLink = 5,
};

// A message box titled with the application's name that centres itself on its parent's
// window the first time it is shown.
class ZRCORE_EXPORT ZrMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    explicit ZrMessageBox(QWidget *parent = nullptr);
    ZrMessageBox(Icon icon, const QString &title, const QString &text,
                 StandardButtons buttons = NoButton, QWidget *parent = nullptr,
                 Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

protected:
    void showEvent(QShowEvent *event) override;
    virtual void firstShowEvent(QShowEvent *event);

private:
    bool m_firstShowHandled = false;
};

// Each runs a modal box and returns the QMessageBox::StandardButton pressed. An empty title
// leaves the application's name as title. The check box of the longer forms is shown only
// for a non-empty text; its final state is written back to checkBoxState.
ZRCORE_EXPORT int ZrCritical(QWidget *parent, const QString &title, const QString &text,
                             Zr::MessageBoxButtons buttons = Zr::Ok,
                             Zr::MessageBoxButton defaultButton = Zr::NoButton);
ZRCORE_EXPORT int ZrInformation(QWidget *parent, const QString &title, const QString &text,
                                Zr::MessageBoxButtons buttons = Zr::Ok,
                                Zr::MessageBoxButton defaultButton = Zr::NoButton);
ZRCORE_EXPORT int ZrInformation(QWidget *parent, const QString &title, const QString &text,
                                const QString &informativeText, const QString &detailedText,
                                const QString &checkBoxText, bool &checkBoxState,
                                Zr::MessageBoxButtons buttons = Zr::Ok,
                                Zr::MessageBoxButton defaultButton = Zr::NoButton);
ZRCORE_EXPORT int ZrQuestion(QWidget *parent, const QString &title, const QString &text,
                             Zr::MessageBoxButtons buttons = Zr::Yes | Zr::No,
                             Zr::MessageBoxButton defaultButton = Zr::NoButton);
ZRCORE_EXPORT int ZrQuestion(QWidget *parent, const QString &title, const QString &text,
                             const QString &informativeText, const QString &detailedText,
                             const QString &checkBoxText, bool &checkBoxState,
                             Zr::MessageBoxButtons buttons = Zr::Yes | Zr::No,
                             Zr::MessageBoxButton defaultButton = Zr::NoButton);
ZRCORE_EXPORT int ZrWarning(QWidget *parent, const QString &title, const QString &text,
                            Zr::MessageBoxButtons buttons = Zr::Ok,
                            Zr::MessageBoxButton defaultButton = Zr::NoButton);
ZRCORE_EXPORT int ZrWarning(QWidget *parent, const QString &title, const QString &text,
                            const QString &informativeText, const QString &detailedText,
                            const QString &checkBoxText, bool &checkBoxState,
                            Zr::MessageBoxButtons buttons = Zr::Ok,
                            Zr::MessageBoxButton defaultButton = Zr::NoButton);
ZRCORE_EXPORT int ZrShowMessageBox(QWidget *parent, const QString &text,
                                   Zr::MessageBoxButtons buttons = Zr::Ok,
                                   Zr::MessageBoxButton defaultButton = Zr::NoButton,
                                   QMessageBox::Icon icon = QMessageBox::NoIcon);

// The standard confirmation texts as HTML; the warning follows in red when not empty.
ZRCORE_EXPORT QString BuildDefaultText(ZrDefaultMessageText kind, const QString &name,
                                       const QString &warning = QString());
