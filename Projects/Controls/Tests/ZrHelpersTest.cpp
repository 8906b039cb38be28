/*
 * Checks free helper functions for hot key markers, URL opening, top-level lookup, font,
 * background and directory choice, along with a validator for line edits. Most tests run a table
 * of inputs and expected results. Those that would reach the desktop or block in a dialog are
 * intercepted first: UrlSink takes the place of the URL handlers, and a ModalDriver closes the
 * dialog from within.
 */
#include "ZrControlHelpers.h"
#include "ZrControlsTestSupport.h"
#include "ZrModalDriver.h"
#include "ZrNotEmptyValidator.h"

#include <QDesktopServices>
#include <QLineEdit>

namespace {

using ZrHelpersTest = ZrWidgetTest;

// Records the URLs the desktop services hand to it.
class UrlSink : public QObject
{
    Q_OBJECT

public slots:
    // QDesktopServices calls this by its name "open", so it has to stay a slot and keep that name.
    void open(const QUrl &url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

} // namespace

TEST_F(ZrHelpersTest, StripHotKey)
{
    // A single marker is dropped and a doubled one becomes a literal "&", so "&Save && Close"
    // gives "Save & Close". A marker at the very end marks no character and stays, and a text with
    // two separate markers is left as it is.
    struct Case
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"&Save", "Save"},         {"Sa&ve", "Save"},       {"Save && Close", "Save & Close"},
        {"&Save && Close", "Save & Close"}, {"Save&", "Save&"}, {"&First &Second", "First &Second"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StripHotKey(c.text), QString(c.expected)) << c.text;
}

TEST_F(ZrHelpersTest, ExternalSchemes)
{
    // QUrl keeps schemes in lower case, so "HTTPS" and "Tel" match like their plain forms.
    // "example.org" has no scheme at all and is not external.
    struct Case
    {
        const char *url;
        bool external;
    } cases[] = {
        {"HTTPS://example.org", true}, {"Tel:+4930123", true}, {"http://example.org", true},
        {"mailto:a@example.org", true}, {"fax:+4930", true},   {"file:///etc/passwd", false},
        {"ftp://example.org", false},  {"example.org", false}, {"about:blank#", false},
        {"javascript:alert(1)", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetUrlShouldBeOpenedExternally(QUrl(c.url)), c.external) << c.url;
}

TEST_F(ZrHelpersTest, OnlyAcceptedSchemesReachTheDesktop)
{
    UrlSink sink;
    // With these handlers in place no real program starts, and a refused URL that got through
    // under one of the schemes would show up in the sink.
    for (const char *scheme : {"http", "https", "file", "javascript", "about", "ftp"})
        QDesktopServices::setUrlHandler(scheme, &sink, "open");
    EXPECT_TRUE(OpenUrlExternally(QUrl("https://example.org/page")));
    EXPECT_FALSE(OpenUrlExternally(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(OpenUrlExternally(QUrl("javascript:alert(1)")));
    EXPECT_FALSE(OpenUrlExternally(QUrl("about:blank#")));
    EXPECT_FALSE(OpenUrlExternally(QUrl("about:blank")));
    EXPECT_FALSE(OpenUrlExternally(QUrl("/tmp/relative")));
    // Stops here on a wrong count, as the next line reads element 0.
    ASSERT_EQ(sink.opened.size(), 1);
    EXPECT_EQ(sink.opened.at(0), QUrl("https://example.org/page"));
    // Handlers are registered for the whole process, while the sink ends with this test.
    for (const char *scheme : {"http", "https", "file", "javascript", "about", "ftp"})
        QDesktopServices::unsetUrlHandler(scheme);
}

TEST_F(ZrHelpersTest, TopLevelFontAndBackground)
{
    QWidget window;
    auto *a = new QWidget(&window);
    auto *b = new QWidget(a);
    auto *c = new QWidget(b);
    // The walk goes from c through b and a up to the window. A widget without a parent is its own
    // top level, and null gives null.
    EXPECT_EQ(FindTopLevelWidget(c), &window);
    EXPECT_EQ(FindTopLevelWidget(&window), &window);
    EXPECT_EQ(FindTopLevelWidget(nullptr), nullptr);
    EXPECT_EQ(GetMuliFont().family(), "Muli");

    window.resize(50, 100);
    SetCorvellaBackground(&window);
    const QImage image = grab(window, "corvella-background");
    // Column 25 is the middle of the 50 pixel width. The gradient starts at pure white in row 0;
    // the last row, 99, may fall just short of the end colour, hence the tolerance of 2.
    EXPECT_EQ(image.pixelColor(25, 0), QColor(255, 255, 255));
    const QColor bottom = image.pixelColor(25, 99);
    EXPECT_NEAR(bottom.red(), 252, 2);
    EXPECT_NEAR(bottom.green(), 224, 2);
    EXPECT_NEAR(bottom.blue(), 185, 2);
}

TEST_F(ZrHelpersTest, NotEmptyValidatorLetsTheLastCharacterGo)
{
    ZrNotEmptyValidator validator;
    struct Case
    {
        const char *input;
        // Blank input is Intermediate rather than Invalid because QLineEdit rejects an edit that
        // would make its text Invalid; the last character could then never be deleted.
        QValidator::State state;
    } cases[] = {{"", QValidator::Intermediate}, {"   ", QValidator::Intermediate}, {" a ", QValidator::Acceptable}};
    for (const Case &c : cases) {
        QString input = c.input;
        int pos = 1;
        // These values are markers: the validator must leave the message, the error position and
        // the cursor position alone, whatever the result.
        QString message = "untouched";
        int errorPosition = 5;
        EXPECT_EQ(validator.validate(input, pos, &message, &errorPosition), c.state) << c.input;
        EXPECT_EQ(validator.validate(input, pos), c.state) << c.input;
        EXPECT_EQ(message, "untouched");
        EXPECT_EQ(errorPosition, 5);
        EXPECT_EQ(pos, 1);
    }
    QLineEdit edit("x");
    edit.setValidator(&validator);
    edit.setCursorPosition(1);
    edit.backspace();
    EXPECT_EQ(edit.text(), "");
}

TEST_F(ZrHelpersTest, HostEntriesWithoutAParentWindow)
{
    // Starts out filled, to show that a cancelled choice empties the string and does not leave the
    // old value.
    ZrString chosen("stale");
    // The directory call blocks while its dialog is open, so the driver must be set up beforehand
    // to close it.
    ZrTest::ModalDriver driver({ZrTest::ModalDriver::Step(
        [](QWidget *dialog) {
            dialog->close();
            return true;
        },
        QStringLiteral("the directory dialog"))});
    // The handle belongs to no widget of this test; the dialog has to open all the same.
    EXPECT_FALSE(ZrGetExistingDirectory(reinterpret_cast<HWND>(0x1234), "Pick", "/tmp", chosen));
    EXPECT_TRUE(chosen.isEmpty());
}


#include "ZrHelpersTest.moc"
