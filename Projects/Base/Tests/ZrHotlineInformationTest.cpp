/*
 * Tests the help menu, the support-line window in its standard and customer forms, the entries
 * that open it, and the same features in a separately started program. Modal windows block the
 * call that opens them, so runModal() sets up a driver first, lets the test look at the window and
 * then closes it. FileCatcher stands in for the desktop when local files are opened. The last test
 * starts a probe process and judges it by the values it prints.
 */
#include "ZrBaseTestSupport.h"
#include "ZrProbeProgram.h"

#include "ZrDatabaseStatistic.h"
#include "ZrFaxRequest.h"
#include "ZrHelpAction.h"
#include "ZrHelpMenu.h"
#include "ZrHotlineInformation.h"
#include "ZrMailToUrl.h"
#include "ZrProcessWindows.h"
#include "ZrServiceMenu.h"

#include <QAction>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <functional>

namespace {

// Separators become "-", so a single comparison covers texts, order and grouping.
QStringList entries(const QMenu &menu)
{
    QStringList result;
    for (const QAction *action : menu.actions())
        result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

// The link target of a label's single anchor.
QString anchorTarget(const QLabel *label)
{
    // Takes the first href up to its closing quote. The label text is HTML, so "&amp;" between the
    // parameters of a link is turned back into "&" before the link is used as a URL.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("href=\"([^\"]*)\"")).match(label->text());
    // A label without a link gives an empty string.
    return match.hasMatch() ? match.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&")) : QString();
}

// Runs the call; the window of the class that comes up is handed to look at once, then closed.
// The count of windows that came up is returned.
template <class Window>
int runModal(const std::function<void()> &call, const std::function<void(Window &)> &look = {})
{
    // The step can run more than once for the same window, but look must see it only once.
    bool seen = false;
    ZrTest::ModalDriver driver({ZrTest::ModalDriver::Step(
        [&](QWidget *modal) {
            auto *window = qobject_cast<Window *>(modal);
            // Another modal window is not taken; the step goes on waiting for the right class.
            if (!window)
                return false;
            if (!seen) {
                seen = true;
                if (look)
                    look(*window);
            }
            // Rejecting ends the window's modal loop, which is what lets call() return.
            window->reject();
            return true;
        },
        QString::fromLatin1(Window::staticMetaObject.className()))});
    // Has to come after the driver is set up, and has to block until the window is closed, since
    // the count is read right afterwards.
    call();
    return driver.notices.size();
}

// Takes the local files the desktop would open.
class FileCatcher : public QObject
{
    Q_OBJECT

public:
    // Qt finds the handler by the name "open", so that slot must keep its name and its QUrl
    // parameter. The registration covers the whole process, but only the "file" scheme, and is
    // taken back in the destructor.
    FileCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FileCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    // In the order they were opened.
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

TEST(ZrHelpMenu, EntriesInOrderWithTheHelpContextOrTMainForm)
{
    ZrBaseTest::application();
    ZrHelpMenu menu;
    EXPECT_EQ(menu.title(), QStringLiteral("&Help"));
    EXPECT_EQ(entries(menu), (QStringList{QStringLiteral("Help topics"), QStringLiteral("Documentation"),
                                          QStringLiteral("-"), QStringLiteral("Copy help alias"),
                                          QStringLiteral("Open help alias in help administration"),
                                          QStringLiteral("-"), QStringLiteral("About the program")}));
    const QList<QAction *> actions = menu.actions();
    EXPECT_EQ(actions.at(0)->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(actions.at(1)->statusTip(), QStringLiteral("Opens the documentation folder"));
    // Help topics, documentation and the about entry need an icon; 2 and 5 are separators, and the
    // two alias entries are not checked.
    for (int index : {0, 1, 6})
        EXPECT_FALSE(actions.at(index)->icon().isNull()) << index;
    auto *help = menu.findChild<ZrHelpAction *>();
    ASSERT_NE(help, nullptr);
    // A menu made without a context falls back to this one; the next check passes its own.
    EXPECT_EQ(help->context(), QStringLiteral("TMainForm"));
    // The temporary menu lives until the whole statement ends, so its child action is still valid
    // when the context is read.
    EXPECT_EQ(ZrHelpMenu(QStringLiteral("TAddressForm"), nullptr).findChild<ZrHelpAction *>()->context(),
              QStringLiteral("TAddressForm"));

    // Without the suite's application object there is no program folder: nothing opens.
    FileCatcher files;
    actions.at(1)->trigger();
    EXPECT_TRUE(files.urls.isEmpty());

    // popup() returns at once, unlike exec(), so the menu can be photographed while it is open.
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, 10000));
    ZrBaseTest::screenshot(menu, "Service/ZrHelpMenu");
    menu.hide();
}

// The mail link carries the request body; both database fields get the same minimum width
// from the longer text; the statistics open over the window at 490 x 330.
TEST(ZrHotlineInformation, StandardViewLinkWidthsAndStatistics)
{
    ZrBaseTest::application();
    const QString data = QStringLiteral("localhost/3050:/srv/firebird/roradi/data/corvella_roradi_data.fdb");
    const QString files = QStringLiteral("db/3050:/f.fdb");
    // The version is shown without its third part: 7, 4, 0, 9 becomes "7.4.9" in the label and in
    // the mail body.
    ZrHotlineInformationModalView window(false, ZrVersion(7, 4, 0, 9), ZrDatabaseInformation(data, files));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Hotline-Information"));

    const QList<QLineEdit *> edits = window.findChildren<QLineEdit *>();
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits.at(0)->text(), data);
    EXPECT_EQ(edits.at(1)->text(), files);
    EXPECT_TRUE(edits.at(0)->isReadOnly() && edits.at(1)->isReadOnly());
    // The text width plus a tenth, in whole pixels: 305 gives 305 * 11 / 10 = 335. The data path
    // is the longer text, so it sets the width for both fields.
    EXPECT_EQ(edits.at(0)->minimumWidth(), edits.at(0)->fontMetrics().horizontalAdvance(data) * 11 / 10);
    EXPECT_EQ(edits.at(1)->minimumWidth(), edits.at(0)->minimumWidth());

    QStringList titles;
    for (const QGroupBox *group : window.findChildren<QGroupBox *>())
        titles.append(group->title());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Service"), QStringLiteral("Info"), QStringLiteral("Databases")}));

    QLabel *mail = nullptr;
    bool version = false;
    // A single pass finds the mail label by its link and notes whether any label shows the
    // version; once set, the flag stays set.
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (label->text().contains(QStringLiteral("href")))
            mail = label;
        version = version || label->text() == QStringLiteral("7.4.9");
    }
    EXPECT_TRUE(version);
    ASSERT_NE(mail, nullptr);
    EXPECT_TRUE(mail->openExternalLinks());
    EXPECT_TRUE(mail->text().contains(QStringLiteral(">support@corvella.example</a>")));
    // The link is percent-decoded as a whole before it is taken apart, so the body can be compared
    // as plain text.
    const ZrMailToUrl link(QUrl::fromPercentEncoding(anchorTarget(mail).toUtf8()));
    EXPECT_EQ(link.emailAddress(), QStringLiteral("support@corvella.example"));
    EXPECT_TRUE(link.subject().isEmpty());
    // The version closes the body, with the same spacing as the text the customer sends.
    EXPECT_TRUE(link.body().endsWith(QStringLiteral("Version:    7.4.9"))) << link.body().toStdString();
    ZrBaseTest::screenshot(window, "Service/ZrHotlineInformationModalView");

    QAction *statistic = nullptr;
    // The action is looked up by its text, because it is reached only as a child of the window.
    for (QAction *action : window.findChildren<QAction *>()) {
        if (action->text() == QStringLiteral("DB-Statistic"))
            statistic = action;
    }
    ASSERT_NE(statistic, nullptr);
    EXPECT_EQ(statistic->toolTip(), QStringLiteral("Opens the Database-Statistic"));
    QSize size;
    QWidget *over = nullptr;
    // trigger() returns only after the statistics window has closed, so its size and parent are
    // copied out while it is still open.
    const int shown = runModal<ZrDatabaseStatistic>([&] { statistic->trigger(); }, [&](ZrDatabaseStatistic &opened) {
        size = opened.size();
        over = opened.parentWidget();
        ZrBaseTest::screenshot(opened, "Service/ZrHotlineDatabaseStatistic");
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(size, QSize(490, 330));
    EXPECT_EQ(over, &window);
}

// The first constructor argument selects this form. Database names are passed in as well, but no
// field may show them.
TEST(ZrHotlineInformation, CustomerEditionShowsTheProductGroupsAndNoDatabases)
{
    ZrBaseTest::application();
    ZrHotlineInformationModalView window(true, ZrVersion(7, 4, 0, 9), ZrDatabaseInformation(QStringLiteral("a"),
                                                                                            QStringLiteral("b")));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    // The database fields are the only line edits of the standard form, so none may be left here.
    EXPECT_TRUE(window.findChildren<QLineEdit *>().isEmpty());
    QStringList titles;
    for (const QGroupBox *group : window.findChildren<QGroupBox *>())
        titles.append(group->title());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Info"), QStringLiteral("Heating and Plumbing"),
                                   QStringLiteral("Electrical Installation"), QStringLiteral("Software")}));
    QStringList captions;
    QStringList links;
    // Captions are recognised by their final colon and links by their href. Both lists are
    // compared in the order of the labels, so a moved line fails as well.
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (label->text().endsWith(QLatin1Char(':')))
            captions.append(label->text());
        if (label->text().contains(QStringLiteral("href"))) {
            EXPECT_TRUE(label->openExternalLinks());
            links.append(anchorTarget(label));
        }
    }
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Version:"), QStringLiteral("Phone:"), QStringLiteral("Fax:"),
                                     QStringLiteral("Phone::"), QStringLiteral("Fax:"), QStringLiteral("E-Mail:"),
                                     QStringLiteral("E-Mail:"), QStringLiteral("Phone::"), QStringLiteral("E-Mail:")}));
    EXPECT_EQ(links, (QStringList{QStringLiteral("mailto:electrical@customer.example"),
                                  QStringLiteral("mailto:orders@customer.example"),
                                  QStringLiteral("mailto:software@customer.example")}));
    ZrBaseTest::screenshot(window, "Service/ZrHotlineInformationViewOxmere");
}

// The service menu's hotline and fax entries and the plain entry over a window-table id.
TEST(ZrHotlineInformation, EntriesOpenTheirWindows)
{
    ZrBaseTest::application();
    QWidget host;
    host.resize(300, 200);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 10000));
    ZrServiceMenu menu(&host);
    // The top-level window the window was modal over.
    QWidget *over = nullptr;
    // The direct parent may be a widget inside the window, so the check goes up to the top-level
    // window. Without a parent the result is null.
    const auto overWindow = [&](QWidget &window) {
        over = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    };
    EXPECT_EQ(runModal<ZrHotlineInformationModalView>([&] { menu.actions().at(0)->trigger(); }, overWindow), 1);
    // A QMenu is a window of its own, so the menu is found here and not the host it was created
    // with.
    EXPECT_EQ(over, &menu);
    // Cleared before each further call, so that a pointer from the previous window cannot satisfy
    // the next check.
    over = nullptr;
    EXPECT_EQ(runModal<ZrFaxRequestModalView>([&] { menu.actions().at(3)->trigger(); }, overWindow), 1);
    EXPECT_EQ(over, &menu);

    over = nullptr;
    // The plain entry takes a native handle instead of a widget; the window must still end up over
    // the host.
    EXPECT_EQ(runModal<ZrHotlineInformationModalView>([&] { ZrShowHotlineDialog(GetHWNDForWidget(&host)); },
                                                      overWindow),
              1);
    EXPECT_EQ(over, &host);
    // Without a handle the window opens all the same, exactly once; its parent is not checked.
    EXPECT_EQ(runModal<ZrHotlineInformationModalView>([] { ZrShowHotlineDialog(nullptr); }), 1);
}

// In a program of the suite: the documentation folder below the program folder, nothing once the
// folder is empty, and the support-line window over the workstation's databases.
TEST(ZrHotlineInformation, ProgramFolderAndDatabasesFromTheEnvironment)
{
    ZrBaseTest::application();
    ZrBaseTest::ProbeProgram probe;
    ASSERT_TRUE(probe.prepare());
    // The path is only compared as text further down; the probe has to hand it back unchanged.
    probe.configure(QStringLiteral("dbhost/3051:/nowhere/data.fdb"), QStringLiteral("SYSDBA"), QStringLiteral("x"));
    QProcess process;
    probe.start(process, "help", 1);
    QByteArray output;
    // Waits for the line that marks the end of the probe's work; the output read on the way is
    // kept for parsing and for the failure message.
    const bool done = ZrBaseTest::ProbeProgram::waitForLine(process, output, "hotlineClosed", 60000);
    EXPECT_TRUE(process.waitForFinished(60000));
    // Read before the assertion on done, so that a failed run still reports what the probe wrote
    // to its error channel.
    const QByteArray errors = process.readAllStandardError();
    ASSERT_TRUE(done) << output.constData() << errors.constData();
    // A memory error found by the sanitizer is reported on the error channel, so it counts as a
    // failure even when the printed values are right.
    EXPECT_FALSE(errors.contains("AddressSanitizer")) << errors.constData();
    const QMap<QString, QString> values = ZrBaseTest::ProbeProgram::values(output);
    const QUrl documentation(values.value(QStringLiteral("opened1")));
    EXPECT_TRUE(documentation.isLocalFile()) << documentation.toString().toStdString();
    EXPECT_TRUE(documentation.toLocalFile().endsWith(QStringLiteral("/Documentation/German")));
    // Still 1 after the attempt with the emptied folder: only the first attempt opened something.
    EXPECT_EQ(values.value(QStringLiteral("openedWithoutFolder")), QStringLiteral("1"));
    EXPECT_EQ(values.value(QStringLiteral("data")), QStringLiteral("dbhost/3051:/nowhere/data.fdb"));
    EXPECT_FALSE(values.value(QStringLiteral("files")).isEmpty());
}

#include "ZrHotlineInformationTest.moc"
