/*
 * Shows a support request that the user can edit and print, and brings fax numbers into
 * international form. The view fills its text field once from ZrServiceRequestBody, and the window
 * around it connects its print action to the view's print slot. Both entry functions run that
 * window modally. The number helpers keep no state and work in sequence, ExtractFaxNumber before
 * FormatFaxNumber.
 */
#include "ZrFaxRequest.h"

#include "ZrServiceContacts.h"
#include "ZrServiceRequestBody.h"
#include "ZrStockIcon.h"
#include "ZrToolBarButton.h"
#include "ZrVersion.h"
#include "ZrWinWidget.h"

#include <QAction>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

ZrFaxRequestView::ZrFaxRequestView(QWidget *parent)
    : ZrWidget(parent)
    , m_prompt(new QLabel(this))
    , m_question(new QLabel(this))
    , m_text(new QTextEdit(this))
{
    // The body object is needed only for its text. retranslateUi leaves this field alone, so it
    // does not overwrite what the user has typed.
    ZrServiceRequestBody body(ZrVersion::APPLICATION());
    m_text->setPlainText(body.bodyText());
    m_prompt->setWordWrap(true);
    auto *layout = new QVBoxLayout;
    layout->setSpacing(7);
    layout->addWidget(m_prompt);
    layout->addWidget(m_question);
    layout->addWidget(m_text);
    setLayout(layout);
    retranslateUi();
}

ZrFaxRequestView::~ZrFaxRequestView() = default;

void ZrFaxRequestView::retranslateUi()
{
    m_prompt->setText(tr("Please fill in the form, print it and send it by fax to the Corvella service: %1")
                          .arg(ZrServiceContacts::supportFaxNumber()));
    m_question->setText(tr("I have the following question:"));
}

void ZrFaxRequestView::print()
{
    QPrinter printer(QPrinter::ScreenResolution);
    // The dialog stores the chosen printer and options in printer, so the same object must go to
    // the document. Cancelling prints nothing.
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        m_text->document()->print(&printer);
}

void ZrFaxRequestView::showEvent(QShowEvent *event)
{
    m_text->setFocus();
    ZrWidget::showEvent(event);
}

ZrFaxRequestModalView::ZrFaxRequestModalView(QWidget *parent)
    : ZrWindow(parent, {}, true, true)
    , m_view(new ZrFaxRequestView(this))
    , m_print(new QAction(ZrStockIcon::action_print(16), QString(), this))
{
    connect(m_print, &QAction::triggered, m_view, &ZrFaxRequestView::print);
    auto *button = new ZrToolBarButton;
    button->setDefaultAction(m_print);
    button->setAutoRaise(true);
    addStockToolButton(sbClose);
    insertToolBarButton(1, button);
    addWidget(m_view);
}

ZrFaxRequestModalView::~ZrFaxRequestModalView() = default;

void ZrFaxRequestModalView::retranslateUi()
{
    m_print->setText(tr("Print"));
    m_print->setToolTip(tr("Print your request to send it via fax."));
    setWindowTitle(tr("Service Fax"));
    ZrWindow::retranslateUi();
}

void ShowFaxRequestDialog(QWidget *parent)
{
    ZrFaxRequestModalView window;
    window.execModal(parent, ZrBaseWindow::wpScreenCenter);
}

void ZrShowFaxRequestDialog(HWND window)
{
    // The host must outlive the modal call, which uses it as parent.
    std::unique_ptr<ZrWinWidget> host(new ZrWinWidget(window));
    ShowFaxRequestDialog(host.get());
}

QString ExtractFaxNumber(const QString &text)
{
    QString number;
    for (const QChar character : text) {
        if (character == QLatin1Char('+') || character.isDigit())
            number.append(character);
    }
    return number;
}

QString FormatFaxNumber(const QString &number, const QString &countryCode, const QString &areaCode)
{
    if (number.isEmpty())
        return QString();
    QString result = number;
    // This has to come first: with country code "+49", "004930123" becomes "+4930123" here, while
    // the last step would otherwise replace only its first zero.
    if (result.startsWith(QLatin1String("00")))
        result.replace(0, 2, QLatin1String("+"));
    // Runs before the country code step so that an area code with a leading zero is converted too:
    // "1234" with "030" and "+49" becomes "0301234", then "+49301234".
    if (!result.startsWith(QLatin1Char('+')) && !result.startsWith(QLatin1Char('0')))
        result.prepend(areaCode);
    if (result.startsWith(QLatin1Char('0')))
        result.replace(0, 1, countryCode);
    return result;
}
