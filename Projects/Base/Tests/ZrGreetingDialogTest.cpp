/*
 * Drives the greeting dialog through its real web page and checks how page, script and dialog act
 * on each other. shownDialog() shows a dialog and waits for its page; run() then executes script
 * in that page and waits for the answer, so a test can read the page or click in it. Links leave
 * through QDesktopServices, where GreetingUrlCatcher takes them in place of the desktop. The page
 * depends on the default locale, which has to be set before the dialog is created and which
 * TearDown() restores. The key test works on a dialog that is not shown.
 */
#include "ZrBaseTestSupport.h"

#include "ZrGreetingDialog.h"
#include "ZrPlatformWebView.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QImage>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace {

// Takes the URLs the desktop would open, for every scheme a page could hand on.
class GreetingUrlCatcher : public QObject
{
    Q_OBJECT

public:
    GreetingUrlCatcher()
    {
        for (const QString &scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // The handlers are registered for the whole process, so they are taken back here and later
    // tests find none of them.
    ~GreetingUrlCatcher() override
    {
        for (const QString &scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> urls;

public slots:
    // QDesktopServices calls this by the name given in the constructor, so it must stay a slot
    // called "open" with one QUrl argument.
    void open(const QUrl &url) { urls.append(url); }

private:
    // Initialised before the constructor body runs, which already loops over it.
    const QStringList kSchemes {QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("mailto"),
                                QStringLiteral("javascript"), QStringLiteral("file")};
};

class ZrGreetingDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrBaseTest::application(); }
    void TearDown() override
    {
        QLocale::setDefault(m_locale);
        // Objects released with deleteLater() are freed only when their event is delivered. No
        // event loop runs between tests, so the events are sent here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A shown dialog whose page has loaded.
    std::unique_ptr<ZrGreetingDialog> shownDialog()
    {
        auto dialog = std::make_unique<ZrGreetingDialog>();
        // The spy has to exist before show(), which may start the load. A failed wait is only an
        // EXPECT, because ASSERT cannot be used in a function that returns a value; the dialog is
        // returned either way.
        QSignalSpy loaded(dialog->webView(), &ZrPlatformWebView::loadFinished);
        dialog->show();
        EXPECT_TRUE(loaded.wait(60000)) << "the greeting page did not load";
        return dialog;
    }

    // The script's value on the dialog's page; invalid on a timeout.
    static QVariant run(ZrGreetingDialog &dialog, const QString &script)
    {
        // Without a view the result is an invalid QVariant, which reads as an empty text and fails
        // the comparisons of the callers.
        auto *view = dialog.findChild<QWebEngineView *>();
        if (!view)
            return QVariant();
        QVariant result;
        bool done = false;
        QEventLoop loop;
        // The script runs in another process and answers through the callback, so a local event
        // loop turns the call into a blocking one.
        view->page()->runJavaScript(script, [&](const QVariant &value) {
            result = value;
            done = true;
            loop.quit();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        // If the callback has already run, its quit() came before exec() and had no effect;
        // entering the loop then would wait for the full 30 seconds.
        if (!done)
            loop.exec();
        return result;
    }

    // Takes the default locale when the fixture is created, before a test can change it.
    QLocale m_locale;
};

TEST_F(ZrGreetingDialogTest, PageFollowsTheLanguage)
{
    struct Case
    {
        QLocale::Language language;
        QString page;
    };
    // French stands for a language without a page of its own, which falls back to the English one.
    const Case cases[] = {{QLocale::German, "/html/ZrGreetingDialog_de.html"},
                          {QLocale::English, "/html/ZrGreetingDialog_en.html"},
                          {QLocale::French, "/html/ZrGreetingDialog_en.html"}};
    for (const Case &c : cases)
        EXPECT_EQ(ZrGreetingDialog::PagePath(QLocale(c.language)), c.page) << c.language;

    // What the page shows, read by its own script: texts, the style sheet served from the
    // resources, and the window around it.
    struct Shown
    {
        QLocale locale;
        QString lang;
        QString notice;
        QString contact;
        const char *screenshot;
    };
    const Shown shown[] = {
        {QLocale(QLocale::German, QLocale::Germany), "de", "Im Testmandanten können Sie", "Corvella Kontakt",
         "ZrGreetingDialog_de"},
        {QLocale(QLocale::French, QLocale::France), "en", "In the test client you can", "Corvella contact",
         "ZrGreetingDialog_en"}};
    for (const Shown &s : shown) {
        SCOPED_TRACE(s.lang.toStdString());
        // The dialog is given no locale and follows the default, so this must come before it is
        // created.
        QLocale::setDefault(s.locale);
        auto dialog = shownDialog();
        EXPECT_EQ(run(*dialog, "document.documentElement.lang").toString(), s.lang);
        EXPECT_EQ(run(*dialog, "document.title").toString(), "Corvella Roradi Test");
        const QString text = run(*dialog, "document.body.innerText").toString();
        EXPECT_TRUE(text.contains(s.notice)) << text.toStdString();
        EXPECT_TRUE(text.contains(s.contact)) << text.toStdString();
        // Both values come from the style sheet, so they show that it was found and applied, not
        // just that the markup loaded.
        EXPECT_EQ(run(*dialog, "getComputedStyle(document.getElementById('sidebar')).left").toString(), "620px");
        EXPECT_EQ(run(*dialog, "getComputedStyle(document.body).fontSize").toString(), "15px");
        EXPECT_EQ(dialog->size(), QSize(900, 500));
        EXPECT_EQ(dialog->windowTitle(), "Corvella Roradi");
        EXPECT_FALSE(dialog->windowIcon().isNull());
        // Text in a font still loading is not drawn yet: the picture waits until the notice box
        // shows dark text.
        const auto textDrawn = [&] {
            const QImage image = dialog->grab().toImage();
            // Samples every second pixel of an area right of the side bar's left edge at 620,
            // inside the 900 x 500 window. One pixel with a grey value below 100 counts as text.
            for (int y = 95; y < 215; y += 2) {
                for (int x = 630; x < 875; x += 2) {
                    if (qGray(image.pixel(x, y)) < 100)
                        return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(QTest::qWaitFor(textDrawn, 30000)) << "no text drawn in the notice box";
        ZrBaseTest::screenshot(*dialog, s.screenshot);
    }
}

TEST_F(ZrGreetingDialogTest, PageResourcesAreServed)
{
    auto dialog = shownDialog();
    // The pictures and fonts the page names, loaded by the page itself; what came back is
    // gathered in the title once all are in.
    run(*dialog, "var size = function (path) { return new Promise(function (done) {"
                 "  var image = new Image();"
                 "  image.onload = function () { done(image.naturalWidth + 'x' + image.naturalHeight); };"
                 "  image.onerror = function () { done('failed'); };"
                 "  image.src = path; }); };"
                 "var font = function (name) { return document.fonts.load('15px ' + name).then("
                 "  function (faces) { return faces.length + ' face'; }, function () { return 'failed'; }); };"
                 "Promise.all([size('../Bitmaps/background.jpg'), size('../Icons/ZrTest.ico'),"
                 "  font('Muli'), font('\"Muli SemiBold\"')])"
                 ".then(function (s) { document.title = s.join(','); });");
    QString title;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        title = run(*dialog, "document.title").toString();
        // Four results joined by commas hold three of them, while the title the page starts with
        // has none.
        return title.count(',') == 3;
    }, 20000)) << title.toStdString();
    EXPECT_EQ(title, "900x500,32x32,1 face,1 face");
}

TEST_F(ZrGreetingDialogTest, ClicksOutsideLinksAndStartAccept)
{
    // A click on plain page areas accepts just like one on the start box. The first event is made
    // by hand and has to bubble to reach handlers above the body.
    const char *const clicks[] = {
        "document.body.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true, button: 0}));",
        "document.getElementById('notice').click();",
        "document.getElementById('zrGreetingAccept').click();",
        "document.querySelector('#start .box-title').click();",
    };
    for (const char *click : clicks) {
        SCOPED_TRACE(click);
        // An accepted dialog is finished, so each click gets a new one.
        auto dialog = shownDialog();
        QSignalSpy accepted(dialog.get(), &QDialog::accepted);
        run(*dialog, click);
        // The signal may already have come while run() was waiting, and wait() counts only signals
        // that arrive after it is called. The count is therefore looked at first.
        ASSERT_TRUE(accepted.count() == 1 || accepted.wait(10000));
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
}

TEST_F(ZrGreetingDialogTest, LinksOpenOutsideAndOthersNothing)
{
    GreetingUrlCatcher catcher;
    auto dialog = shownDialog();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    run(*dialog, "document.getElementById('mail').click();");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !catcher.urls.isEmpty(); }, 30000));
    EXPECT_EQ(catcher.urls.value(0), QUrl("mailto:support@corvella.example"));

    // Calls that must open nothing, then one that opens: the calls arrive in order.
    run(*dialog, "window.zrGreetingNavigate('javascript:alert(1)');"
                 "window.zrGreetingNavigate('relative/page.html');"
                 "window.zrGreetingNavigate('file:///etc/passwd');"
                 "window.zrGreetingNavigate({href: 'https://www.corvella.example/object'});"
                 "window.zrGreetingNavigate(42);"
                 "window.zrGreetingNavigate();"
                 "window.zrGreetingNavigate('https://www.corvella.example/last');");
    // The last call marks the end: once its URL is in, the six calls before it have been handled.
    // The catcher also takes the javascript and file schemes, so one of those passed on would show
    // up in the list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return catcher.urls.size() >= 2; }, 30000));
    EXPECT_EQ(catcher.urls, (QList<QUrl> {QUrl("mailto:support@corvella.example"),
                                          QUrl("https://www.corvella.example/last")}));

    // Argument texts that never come from the bridge.
    for (const char *arguments : {"not json", "{\"0\": \"https://a.example\"}", "[]", "[null]", "\"https://a.example\""})
        dialog->navigateFromScript(arguments);
    EXPECT_EQ(catcher.urls.size(), 2);
    // Further elements are ignored, here the 5. The call is direct, so the URL is there without
    // waiting; value(2) gives an empty URL if it is not, where at(2) would stop the run.
    dialog->navigateFromScript("[\"mailto:a@corvella.example\", 5]");
    EXPECT_EQ(catcher.urls.value(2), QUrl("mailto:a@corvella.example"));

    // A secondary-button click is left alone by the dialog: it reaches the page's own handler,
    // which sends the page to "/ok". Last, as the page is gone after it.
    run(*dialog, "document.body.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true, button: 1}));");
    auto *view = dialog->findChild<QWebEngineView *>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->url().path() == QLatin1String("/ok"); }, 30000));
    // Still the three links from before: this click opened nothing outside and, as the next checks
    // show, did not close the dialog.
    EXPECT_EQ(catcher.urls.size(), 3);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(ZrGreetingDialogTest, Keys)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int result; // -1: the dialog stays open
    };
    // Return and Enter accept and Escape rejects only without a modifier. The keypad flag is the
    // exception, as the Enter key of the keypad carries it.
    const Case cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected},
        {Qt::Key_Return, Qt::NoModifier, QDialog::Accepted},
        {Qt::Key_Enter, Qt::KeypadModifier, QDialog::Accepted},
        {Qt::Key_Enter, Qt::NoModifier, QDialog::Accepted},
        {Qt::Key_Return, Qt::ControlModifier, -1},
        {Qt::Key_Return, Qt::ShiftModifier, -1},
        {Qt::Key_Escape, Qt::AltModifier, -1},
        {Qt::Key_A, Qt::NoModifier, -1},
    };
    for (const Case &c : cases) {
        // Joins key and modifiers into a readable name for the failure text, such as
        // "Ctrl+Return".
        SCOPED_TRACE(QKeySequence(c.key | int(c.modifiers)).toString().toStdString());
        ZrGreetingDialog dialog;
        QSignalSpy finished(&dialog, &QDialog::finished);
        // The key goes straight to the dialog and is handled before the call returns, so the spy
        // can be read at once.
        QTest::keyClick(&dialog, c.key, c.modifiers);
        if (c.result < 0) {
            EXPECT_EQ(finished.count(), 0);
        } else {
            // Stops here if nothing was emitted, because first() below needs an entry. Its first
            // argument is the result code.
            ASSERT_EQ(finished.count(), 1);
            EXPECT_EQ(finished.first().first().toInt(), c.result);
        }
    }
}

} // namespace

#include "ZrGreetingDialogTest.moc"
