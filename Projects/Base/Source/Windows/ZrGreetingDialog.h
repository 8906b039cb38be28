#pragma once

#include "ZrBaseExport.h"
#include "ZrDialog.h"

#include <string>

class QKeyEvent;
class ZrHBoxLayout;
class ZrPlatformWebView;

// The notice after logging into the sample database: a fixed-size local page in the platform web
// view. Start, a click outside a link and Return accept; Escape and the close button reject; web,
// mail, fax and telephone links open outside and leave the dialog open.
class ZRBASE_EXPORT ZrGreetingDialog : public ZrDialog
{
    Q_OBJECT

public:
    ZrGreetingDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrGreetingDialog() override;

    ZrPlatformWebView *webView() const { return m_webView; }
    // The page of the locale: German for German, English for every other language.
    static QString PagePath(const QLocale &locale);

    // The page's bound calls; each receives the call's arguments as the text of a JSON array.
    void acceptFromScript(const std::string &arguments);
    // Opens the first argument outside when it is a web, mail, fax or telephone address; any
    // other text (not JSON, not an array, not a string first) is ignored.
    void navigateFromScript(const std::string &arguments);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ZrHBoxLayout *m_layout;
    ZrPlatformWebView *m_webView;
};
