/*
 * Drives a ZrProgmeterQtAdapter through its ZrProgMeter base and checks the Qt signals that come
 * out. A Recorder turns the signals into strings in one list, so a single comparison covers order,
 * arguments and decoded text. The first test calls and receives in one thread; the second emits
 * from a worker and lets the receiver's event loop deliver.
 */
#include "ZrProgmeterQtAdapter.h"

#include "../Tools/ZrToolsTestSupport.h"

#include <gtest/gtest.h>

#include <QThread>

namespace {

// Everything the adapter emitted, in order, as "signal:arguments".
struct Recorder
{
    QStringList calls;

    // The adapter itself is the context object, so with Qt::QueuedConnection the lambdas run in
    // the adapter's thread. They capture this, so the Recorder must stay in place while signals
    // can arrive.
    void connectTo(ZrProgmeterQtAdapter &adapter, Qt::ConnectionType type = Qt::AutoConnection)
    {
        // A null and an empty QString print alike, so the suffix tells them apart: nullptr gives
        // "message::null", "" gives "message::text".
        QObject::connect(&adapter, &ZrProgmeterQtAdapter::message, &adapter,
                         [this](QString text) { calls << QStringLiteral("message:%1:%2").arg(text, text.isNull() ? "null" : "text"); }, type);
        QObject::connect(&adapter, &ZrProgmeterQtAdapter::newLimit, &adapter,
                         [this](int32_t limit) { calls << QStringLiteral("newLimit:%1").arg(limit); }, type);
        QObject::connect(&adapter, &ZrProgmeterQtAdapter::reStart, &adapter,
                         [this](QString text, int32_t value) { calls << QStringLiteral("reStart:%1:%2").arg(text).arg(value); }, type);
        QObject::connect(&adapter, &ZrProgmeterQtAdapter::increase, &adapter, [this] { calls << QStringLiteral("increase"); }, type);
    }
};

} // namespace

TEST(ZrProgmeterQtAdapter, EveryCallBecomesOneSignalWithItsDecodedText)
{
    ZrToolsTest::application();
    ZrProgmeterQtAdapter adapter;
    Recorder recorder;
    recorder.connectTo(adapter);
    ZrProgMeter &meter = adapter;

    // "Größe 5 € – ok" in Windows-1252, whatever the locale's code page is.
    meter.notify("Gr\xf6\xdf" "e 5 \x80 \x96 ok");
    meter.notify(nullptr);
    meter.notify("");
    meter.setLimit(2);
    // The literal is split because a hex escape takes in all hex digits that follow: "\xdfe" would
    // be read as one number.
    meter.start("Stra\xdf" "e", 7);
    meter.start(nullptr, -1);
    for (int i = 0; i < 3; ++i) // more often than the limit
        meter.progMeter();

    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("message:Größe 5 € – ok:text"), QStringLiteral("message::null"),
                                           QStringLiteral("message::text"), QStringLiteral("newLimit:2"),
                                           QStringLiteral("reStart:Straße:7"), QStringLiteral("reStart::-1"),
                                           QStringLiteral("increase"), QStringLiteral("increase"),
                                           QStringLiteral("increase")}));
}

TEST(ZrProgmeterQtAdapter, QueuedSignalsFromAWorkerArriveInTheReceiversThread)
{
    QApplication &app = ZrToolsTest::application();
    ZrProgmeterQtAdapter adapter;
    Recorder recorder;
    recorder.connectTo(adapter, Qt::QueuedConnection);
    QThread *slotThread = nullptr;
    QObject::connect(&adapter, &ZrProgmeterQtAdapter::increase, &adapter, [&] { slotThread = QThread::currentThread(); },
                     Qt::QueuedConnection);

    ZrToolsTest::runOnWorker([&adapter] {
        adapter.setLimit(3);
        adapter.start("\xc4rger", 1);
        adapter.notify("done");
        adapter.progMeter();
    });
    // Queued calls wait in the receiver's thread until it handles events; without this line the
    // list would still be empty.
    app.processEvents();
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("newLimit:3"), QStringLiteral("reStart:Ärger:1"),
                                           QStringLiteral("message:done:text"), QStringLiteral("increase")}));
    EXPECT_EQ(slotThread, app.thread());
}
