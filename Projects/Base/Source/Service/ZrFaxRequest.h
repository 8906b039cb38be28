#pragma once

#include "ZrBaseExport.h"
#include "ZrWidget.h"
#include "ZrWindow.h"
#include "ZrWindowTypes.h"

#include <QString>

class QAction;
class QLabel;
class QTextEdit;

// A support request to print and send by fax, pre-filled with the request text.
class ZRBASE_EXPORT ZrFaxRequestView : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrFaxRequestView(QWidget *parent = nullptr);
    ~ZrFaxRequestView() override;

    void retranslateUi() override;

public slots:
    // Prints the request after the print dialog was accepted.
    void print();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_prompt;
    QLabel *m_question;
    QTextEdit *m_text;
};

// The fax request in a window with Close and Print.
class ZRBASE_EXPORT ZrFaxRequestModalView : public ZrWindow
{
    Q_OBJECT

public:
    explicit ZrFaxRequestModalView(QWidget *parent = nullptr);
    ~ZrFaxRequestModalView() override;

    void retranslateUi() override;

private:
    ZrFaxRequestView *m_view;
    QAction *m_print;
};

ZRBASE_EXPORT void ShowFaxRequestDialog(QWidget *parent);
// Every "+" and decimal digit of the text, in order.
ZRBASE_EXPORT QString ExtractFaxNumber(const QString &text);
// International form: "00" becomes "+", a number without "+" or "0" gets the area code in front,
// a leading "0" becomes the country code.
ZRBASE_EXPORT QString FormatFaxNumber(const QString &number, const QString &countryCode, const QString &areaCode);

extern "C" {
// Over a window-table id; null or an unknown one: no parent.
ZRBASE_EXPORT void ZrShowFaxRequestDialog(HWND window);
}
