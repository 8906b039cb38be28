#pragma once

#include "ZrControlsExport.h"
#include "ZrMessageBox.h"
#include "ZrString.h"
#include "ZrWindowTypes.h"

#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QUrl>

class QWidget;

// The widget itself or its nearest ancestor that is a window; null for null.
ZRCONTROLS_EXPORT QWidget *FindTopLevelWidget(QWidget *widget);

// A default font of the family "Muli".
ZRCONTROLS_EXPORT QFont GetMuliFont();

// Whether a link leaves the program: the schemes http, https, mailto, fax and tel, in any case.
ZRCONTROLS_EXPORT bool GetUrlShouldBeOpenedExternally(const QUrl &url);

// Hands the URL to the desktop when GetUrlShouldBeOpenedExternally accepts it; any other
// scheme (file, javascript, about, none) is refused with false.
ZRCONTROLS_EXPORT bool OpenUrlExternally(const QUrl &url);

// A vertical gradient from white to light orange as the widget's window brush, fixed to its
// current height.
ZRCONTROLS_EXPORT void SetCorvellaBackground(QWidget *widget);

// The text without its mnemonic marker; "&&" becomes "&".
ZRCONTROLS_EXPORT QString StripHotKey(const QString &text);

// Entries for a host without Qt. The parent handle names a window of this process; any other
// handle gives no parent.
extern "C" {
// True when a directory was chosen; result receives it (empty when cancelled).
ZRCONTROLS_EXPORT bool ZrGetExistingDirectory(HWND parent, const QString &caption, const QString &directory,
                                              ZrString &result);
ZRCONTROLS_EXPORT int ZrShowMessageBox(HWND parent, const QString &text, Zr::MessageBoxButtons buttons,
                                       Zr::MessageBoxButton defaultButton, QMessageBox::Icon icon);
}
