/*
 * Covers windows and application-wide events: handlers that may veto closing, tracking of open
 * windows, the drawn splash screen, the end of the session, posted repository events and the demo
 * database query. Most tests need just the application object, while the last one creates and
 * connects its own databases. Some change process-wide state such as the application version, the
 * DPI correction, an event filter or the database connection, and undo this before they end, since
 * later tests run in the same process.
 */
#include "ZrBaseTestSupport.h"

#include "ZrApplicationEventFilter.h"
#include "ZrApplicationRepositoryEvent.h"
#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrIsDemoDatabaseQuery.h"
#include "ZrShowAfterStart.h"
#include "ZrSplashscreen.h"
#include "ZrSqlConnections.h"
#include "ZrSqlException.h"
#include "ZrTrackOpenCloseState.h"
#include "ZrWindowExt.h"
#include "ZrWindowTypes.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

using ZrBaseTest::Databases;

namespace {

// Saves the picture for viewing and returns it for comparison. The image comes from the pixmap
// itself, so the comparison doesn't depend on the saved file.
QImage screenshot(const QPixmap &pixmap, const char *name)
{
    const QString folder = QString::fromUtf8(ZR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    pixmap.save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    return pixmap.toImage();
}

// Pixels of the lower left quarter, where the version is drawn.
int differingVersionPixels(const QImage &a, const QImage &b)
{
    // The loops use the size of the first image, so the second must be at least as large. For
    // 489x344 they visit 244 columns and 172 rows, 41968 pixels.
    int count = 0;
    for (int y = a.height() / 2; y < a.height(); ++y)
        for (int x = 0; x < a.width() / 2; ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

} // namespace

TEST(ZrWindowExt, HandlersVetoAcceptAndReject)
{
    ZrBaseTest::application();
    // All four pairs of button and answer are run, so a veto is tested for accepting and for
    // rejecting.
    struct Case
    {
        bool accept;
        bool allowed;
    } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "accept " << c.accept << " allowed " << c.allowed);
        int asked = 0;
        // Counts its calls and gives the row's answer. It refers to locals of this pass, and the
        // window that holds it is destroyed in the same pass.
        const std::function<bool()> handler = [&] {
            ++asked;
            return c.allowed;
        };
        // The counting handler goes into the place under test and the standard one into the other,
        // so a count of 1 also shows that the right handler was asked.
        QSharedPointer<ZrWindowExt> window = ZrWindowExt::factorySelection(
            new QLabel(QStringLiteral("content")), c.accept ? handler : ZrWindowExt::StdHandler,
            c.accept ? ZrWindowExt::StdHandler : handler);
        QSignalSpy accepted(window.data(), &ZrBaseWindow::accepted);
        QSignalSpy rejected(window.data(), &ZrBaseWindow::rejected);
        window->show();
        if (c.accept)
            window->accept();
        else
            window->reject();
        EXPECT_EQ(asked, 1);
        // A veto leaves the window open and sends neither signal. For accept with the answer
        // false, the window stays visible, both counts are 0 and wasAccepted() is false.
        EXPECT_EQ(window->isVisible(), !c.allowed);
        EXPECT_EQ(accepted.count(), c.accept && c.allowed ? 1 : 0);
        EXPECT_EQ(rejected.count(), !c.accept && c.allowed ? 1 : 0);
        EXPECT_EQ(window->wasAccepted(), c.accept && c.allowed);
    }

    // The margin form holds the widget in a layout of its own inside the window.
    auto *label = new QLabel(QStringLiteral("inner"));
    QSharedPointer<ZrWindowExt> margin =
        ZrWindowExt::factorySelectionMargin(label, ZrWindowExt::StdHandler, ZrWindowExt::StdHandler);
    // The label was created without a parent; the factory must have placed it inside the window.
    EXPECT_EQ(label->window(), margin.data());
    auto *layout = margin->findChild<ZrHBoxLayout *>();
    ASSERT_NE(layout, nullptr);
    EXPECT_NE(layout->indexOf(label), -1);
    EXPECT_EQ(layout->contentsMargins(), QMargins(7, 7, 7, 7));
    EXPECT_NE(margin->stockToolButton(ZrBaseWindow::sbOk), nullptr);
}

TEST(ZrShowAfterStart, WithoutSettingNameReportsFalseAndTracksTheWindow)
{
    ZrBaseTest::application();
    ZrWindow window;
    // With an empty setting name there is nothing to look up, so the answer is false.
    ZrShowAfterStart unnamed(QString(), window);
    EXPECT_FALSE(unnamed.openAfterStart());
    EXPECT_TRUE(unnamed.settingName().isEmpty());
    EXPECT_FALSE(unnamed.isSettingNameValid());

    // The tracker follows the window's actual showing and closing; no setting takes part.
    ZrTrackOpenCloseState tracker(&window, nullptr);
    EXPECT_FALSE(tracker.isOpen());
    window.show();
    EXPECT_TRUE(tracker.isOpen());
    window.close();
    EXPECT_FALSE(tracker.isOpen());
}

TEST(ZrSplashscreen, DrawsTheVersionAtTheDpiScaledSize)
{
    ZrBaseTest::application();
    // Kept so that the version can be put back at the end.
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("7.4.9"));
    // With the correction off the picture has its base size. The version and the DPI values are
    // always set before a splash screen is created.
    ZrHighDpi::setDpiCorrectionEnabled(false, 0, 0);
    ZrSplashscreen withVersion;
    EXPECT_EQ(withVersion.pixmap().size(), QSize(489, 344));
    const QImage drawn = screenshot(withVersion.pixmap(), "ZrSplashscreen-7.4.9");

    QCoreApplication::setApplicationVersion(QString());
    ZrSplashscreen withoutVersion;
    const QImage empty = screenshot(withoutVersion.pixmap(), "ZrSplashscreen-empty");
    // Both pictures differ only in the version text, so enough differing pixels in that quarter
    // prove that it was drawn.
    EXPECT_GT(differingVersionPixels(drawn, empty), 1000);

    // 192 against 96 DPI is a factor of 2, which turns 489x344 into 978x688.
    ZrHighDpi::setDpiCorrectionEnabled(true, 96, 192);
    QCoreApplication::setApplicationVersion(QStringLiteral("7.4.9"));
    ZrSplashscreen doubled;
    EXPECT_EQ(doubled.pixmap().size(), QSize(978, 688));
    screenshot(doubled.pixmap(), "ZrSplashscreen-192dpi");
    ZrHighDpi::setDpiCorrectionEnabled(false, 0, 0);
    QCoreApplication::setApplicationVersion(version);

    withVersion.show();
    // A plain QSplashScreen hides when clicked; this one has to stay.
    QTest::mouseClick(&withVersion, Qt::LeftButton);
    EXPECT_TRUE(withVersion.isVisible());
}

TEST(ZrApplicationEventFilter, SessionEndsOnWmEndSessionWithWParam1AndOnSigHup)
{
    ZrBaseTest::application();
    ZrApplicationEventFilter filter;
    QSignalSpy ended(&filter, &ZrApplicationEventFilter::wm_EndSessionEmitted);
    MSG message;
    message.message = 22;
    long result = 0;
    // The filter returns false even when it reacts, so the message still goes on to Qt.
    EXPECT_FALSE(filter.nativeEventFilter("windows_generic_MSG", &message, &result));
    EXPECT_EQ(ended.count(), 0);
    EXPECT_EQ(result, 0);
    // Only with this value does the message end the session: the signal is sent once and the
    // result becomes 1.
    message.wParam = 1;
    EXPECT_FALSE(filter.nativeEventFilter("windows_generic_MSG", &message, &result));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(result, 1);
    // The same message under another event type must be ignored, as the type tells what the
    // pointer refers to.
    EXPECT_FALSE(filter.nativeEventFilter("xcb_generic_event_t", &message, &result));
    EXPECT_EQ(ended.count(), 1);

    // The filter has to be alive here: by default SIGHUP would end the test process. Its signal
    // may arrive through the event loop, hence the wait.
    ASSERT_EQ(::raise(SIGHUP), 0);
    EXPECT_TRUE(ZrBaseTest::waitFor([&] { return ended.count() == 2; }, 5000));
}

TEST(ZrApplicationRepositoryEvent, BroadcastsReachTheApplicationObjectLater)
{
    QApplication *application = ZrBaseTest::application();
    // Stores copies, because Qt deletes a posted event after delivery.
    struct Recorder : QObject
    {
        QList<ZrApplicationRepositoryEvent> events;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // A filter on the application object sees the events of other objects too, so receiver
            // and type are checked before the cast.
            if (watched == QCoreApplication::instance() && event->type() == ZrApplicationRepositoryEvent::kEventType)
                events.append(*static_cast<ZrApplicationRepositoryEvent *>(event));
            return false;
        }
    } recorder;
    application->installEventFilter(&recorder);
    const auto type = static_cast<ZrApplicationRepositoryEvent::RepositoryType>(3);
    const auto context = static_cast<ZrApplicationRepositoryEvent::LinkedContext>(4);
    ZrApplicationRepositoryEvent::BroadcastDelete(5, type, context, 9);
    ZrApplicationRepositoryEvent::BroadcastInsert(6, type, context, 0);
    ZrApplicationRepositoryEvent::BroadcastUpdate(7, type, context, 1);
    // The broadcasts are only posted, so nothing may arrive before the queue is run in the next
    // step.
    EXPECT_TRUE(recorder.events.isEmpty());
    QCoreApplication::sendPostedEvents();
    application->removeEventFilter(&recorder);
    // Guards the access by index below.
    ASSERT_EQ(recorder.events.size(), 3);
    // Rows follow the order of posting. The actions are 0 for insert, 1 for update and 2 for
    // delete.
    struct Expected
    {
        int key;
        int action;
        int contextKey;
    } expected[] = {{5, 2, 9}, {6, 0, 0}, {7, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        const ZrApplicationRepositoryEvent &event = recorder.events.at(i);
        EXPECT_EQ(event.type(), 1257);
        EXPECT_EQ(event.key(), expected[i].key);
        EXPECT_EQ(event.repositoryAction(), expected[i].action);
        EXPECT_EQ(event.repositoryType(), type);
        EXPECT_EQ(event.linkedContext(), context);
        EXPECT_EQ(event.linkedContextKey(), expected[i].contextKey);
    }
}

TEST(ZrIsDemoDatabaseQuery, OnlyTheLowerCaseDemoMarkOfType1)
{
    Databases databases;
    QString error;
    ASSERT_TRUE(databases.create(&error)) << qPrintable(error);
    int sessionId = 0;
    ASSERT_TRUE(ConnectDatabaseData(sessionId, 1, databases.dataSettings(), error)) << qPrintable(error);
    // Each script empties the table first, so no row depends on the one before. A wrong type, a
    // capital letter or a null must all give false.
    struct Case
    {
        const char *sql;
        bool demo;
    } cases[] = {
        {"delete from db_info;", false},
        {"delete from db_info; insert into db_info values (2, 'demo');", false},
        {"delete from db_info; insert into db_info values (1, 'Demo');", false},
        {"delete from db_info; insert into db_info values (1, 'demo');", true},
        {"delete from db_info; insert into db_info values (1, null);", false},
    };
    for (const Case &c : cases) {
        bool ok = false;
        databases.isql(QString::fromLatin1(c.sql), &ok);
        ASSERT_TRUE(ok) << c.sql;
        ZrIsDemoDatabaseQuery query(GetDatabaseData());
        EXPECT_EQ(query.execute(), c.demo) << c.sql;
    }
    // Errors of the SQL layer reach the caller.
    databases.isql(QStringLiteral("drop table db_info;"));
    ZrIsDemoDatabaseQuery broken(GetDatabaseData());
    EXPECT_THROW(broken.execute(), ZrSqlException);
    // Closes the shared connection while the databases object still exists.
    DisconnectDatabaseData();
}
