/*
 * Checks the fax number helpers with tables of inputs and results, and the fax request window
 * through its real widgets. The window test prints twice, with a scripted driver answering the
 * modal print dialog: first cancelled, then accepted into a PDF in a temporary folder. That order
 * matters, because a missing file proves the cancelling only while nothing has been printed yet.
 */
#include "ZrBaseTestSupport.h"

#include "ZrFaxRequest.h"

#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

TEST(ZrFaxNumbers, ExtractAndFormat)
{
    // Digits and plus signs survive, everything else goes. A plus in the middle is kept too, so
    // 0221+4711 comes back unchanged.
    const struct
    {
        QString text;
        QString extracted;
    } extracts[] = {
        {QStringLiteral("Fax: +49 (221) 4711-0"), QStringLiteral("+4922147110")},
        {QStringLiteral("no number"), QString()},
        {QString(), QString()},
        {QStringLiteral("0221+4711"), QStringLiteral("0221+4711")},
    };
    for (const auto &c : extracts)
        EXPECT_EQ(ExtractFaxNumber(c.text), c.extracted) << c.text.toStdString();

    // A leading 00 turns into +, so 0049 221 4711 ignores the country code +1. A single leading 0
    // gives way to the country code: 0221 4711 becomes +49221 4711. A number with neither gets
    // both codes, the area code without its 0: 4711 becomes +492214711. An empty number stays
    // empty instead of turning into a bare prefix.
    const struct
    {
        QString number;
        QString countryCode;
        QString areaCode;
        QString formatted;
    } formats[] = {
        {QStringLiteral("0049 221 4711"), QStringLiteral("+1"), QStringLiteral("030"), QStringLiteral("+49 221 4711")},
        {QStringLiteral("4711"), QStringLiteral("+49"), QStringLiteral("0221"), QStringLiteral("+492214711")},
        {QStringLiteral("0221 4711"), QStringLiteral("+49"), QStringLiteral("030"), QStringLiteral("+49221 4711")},
        {QString(), QStringLiteral("+49"), QStringLiteral("0221"), QString()},
        {QStringLiteral("00"), QStringLiteral("+49"), QStringLiteral("0221"), QStringLiteral("+")},
        {QStringLiteral("+49 221+4711"), QStringLiteral("+1"), QStringLiteral("030"), QStringLiteral("+49 221+4711")},
    };
    for (const auto &c : formats)
        EXPECT_EQ(FormatFaxNumber(c.number, c.countryCode, c.areaCode), c.formatted) << c.number.toStdString();
}

// The window shows the request text with the focus in it; printing does nothing when the print
// dialog is cancelled and prints the request when it is accepted.
TEST(ZrFaxRequest, FocusCancelledAndAcceptedPrinting)
{
    ZrBaseTest::application();
    ZrFaxRequestModalView window;
    window.resize(600, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    auto *text = window.findChild<QTextEdit *>();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->toPlainText().isEmpty());
    // The window's focus widget: without a window manager (a bare X server) no window is active.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.focusWidget() == text; }, 10000));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Service Fax"));
    ZrBaseTest::screenshot(window, "Service/ZrFaxRequestModalView");

    auto *view = window.findChild<ZrFaxRequestView *>();
    ASSERT_NE(view, nullptr);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("request.pdf"));
    // Cancelled, then accepted with the dialog's own PDF target, its file name in the dialog's field.
    const auto printDialog = [&pdf](bool accept) {
        // The step answers false for a modal window of another kind and true once it has closed a
        // print dialog.
        return ZrTest::ModalDriver::Step(
            [&pdf, accept](QWidget *modal) {
                auto *dialog = qobject_cast<QPrintDialog *>(modal);
                if (!dialog)
                    return false;
                if (accept) {
                    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                    dialog->printer()->setOutputFileName(pdf);
                    // Where the dialog has such a field, it must name the same file as the printer
                    // when the dialog is accepted.
                    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
                        name->setText(pdf);
                    dialog->accept();
                } else {
                    dialog->reject();
                }
                return true;
            },
            QStringLiteral("the print dialog"));
    };
    {
        // The driver has to exist before print(), which does not return until the modal dialog is
        // closed.
        ZrTest::ModalDriver driver({printDialog(false)});
        view->print();
        EXPECT_EQ(driver.notices.size(), 1);
    }
    EXPECT_FALSE(QFile::exists(pdf));
    {
        ZrTest::ModalDriver driver({printDialog(true)});
        view->print();
        EXPECT_EQ(driver.notices.size(), 1);
    }
    ASSERT_TRUE(QFile::exists(pdf));
    // A PDF starts with the bytes %PDF, which tells a printed document from an empty file.
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
}
