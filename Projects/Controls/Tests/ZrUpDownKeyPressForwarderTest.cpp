/*
 * Checks that ZrUpDownKeyPressForwarder hands presses of the up, down and page keys to its target
 * and leaves the rest with the source. Recorders sit as event filters on both ends. Qt asks the
 * filter installed last first, so a recorder installed before the forwarder sees only what the
 * forwarder lets pass.
 */
#include "ZrControlsTestSupport.h"
#include "ZrUpDownKeyPressForwarder.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <vector>

namespace {

using ZrUpDownKeyPressForwarderTest = ZrWidgetTest;

// Records the key presses and releases that reach an object.
class ForwardedKeyRecorder : public QObject
{
public:
    explicit ForwardedKeyRecorder(QObject *watched) { watched->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Shift) // the modifier's own key
                keys.push_back({event->type(), static_cast<QKeyEvent *>(event)->key()});
        // Returning false passes the event on, so recording does not change how the widget
        // behaves.
        return false;
    }
    std::vector<std::pair<QEvent::Type, int>> keys;
};

} // namespace

TEST_F(ZrUpDownKeyPressForwarderTest, OnlyPressesOfTheFourKeysGoToTheTarget)
{
    QLineEdit source;
    QListWidget target;
    ForwardedKeyRecorder atSource(&source); // installed first, so it sees what the forwarder lets through
    auto *forwarder = new ZrUpDownKeyPressForwarder(&source, &target);
    // Without a third argument the source becomes the parent and deletes the forwarder.
    EXPECT_EQ(forwarder->parent(), &source);
    ForwardedKeyRecorder atTarget(&target);

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool forwarded;
    };
    const Case cases[] = {
        {Qt::Key_Up, {}, true},          {Qt::Key_Down, {}, true},   {Qt::Key_PageUp, {}, true},
        {Qt::Key_PageDown, {}, true},    {Qt::Key_Down, Qt::ShiftModifier, true},
        {Qt::Key_Left, {}, false},       {Qt::Key_Right, {}, false}, {Qt::Key_Home, {}, false},
        {Qt::Key_End, {}, false},
    };
    for (const Case &c : cases) {
        // The recorders live through the whole loop, so the keys of the previous case must go
        // first.
        atSource.keys.clear();
        atTarget.keys.clear();
        QTest::keyClick(&source, c.key, c.modifiers);
        // For Up the target gets the press and the source the release; for Left the target gets
        // nothing and the source both.
        const std::vector<std::pair<QEvent::Type, int>> press {{QEvent::KeyPress, c.key}};
        const std::vector<std::pair<QEvent::Type, int>> release {{QEvent::KeyRelease, c.key}};
        const std::vector<std::pair<QEvent::Type, int>> both {{QEvent::KeyPress, c.key}, {QEvent::KeyRelease, c.key}};
        // The release of a forwarded key stays with the source.
        EXPECT_EQ(atTarget.keys, c.forwarded ? press : decltype(press) {}) << c.key;
        EXPECT_EQ(atSource.keys, c.forwarded ? release : both) << c.key;
    }
}

TEST_F(ZrUpDownKeyPressForwarderTest, KeysReachTheTargetsFocusProxyAndStayOnceTheTargetIsGone)
{
    QLineEdit source;
    ForwardedKeyRecorder atSource(&source);
    auto *target = new QWidget;
    auto *proxy = new QLineEdit(target);
    // Keys meant for target are expected at the proxy, so the recorder watches the proxy.
    target->setFocusProxy(proxy);
    QObject owner;
    new ZrUpDownKeyPressForwarder(&source, target, &owner);
    ForwardedKeyRecorder atProxy(proxy);
    QTest::keyPress(&source, Qt::Key_PageDown);
    ASSERT_EQ(atProxy.keys.size(), 1u);
    EXPECT_EQ(atProxy.keys[0].second, Qt::Key_PageDown);
    EXPECT_TRUE(atSource.keys.empty());

    // Deletes the proxy as well, being its child. The source had recorded nothing so far, so the
    // single entry below is the Down press that now stays with it.
    delete target;
    QTest::keyPress(&source, Qt::Key_Down);
    ASSERT_EQ(atSource.keys.size(), 1u);
    EXPECT_EQ(atSource.keys[0].second, Qt::Key_Down);
}
