/*
 * Checks the objects that attach to a widget and turn its events into signals, and a marker object
 * that keeps a window type. The main test is a table: a case creates an extension, acts on a
 * recording widget, then compares the logged signals and looks for the events the widget still
 * received. The other tests cover ownership, the single hidden signal per visible period, the
 * parents seen around a reparenting, and the marker.
 */
#include "ZrShowInWindowListExtension.h"
#include "ZrWidgeParentChangedExtension.h"
#include "ZrWidgetEnabledStateChangedExtension.h"
#include "ZrWidgetEnteredLeavedExtension.h"
#include "ZrWidgetFocusedExtension.h"
#include "ZrWidgetHiddenExtension.h"
#include "ZrWidgetShownExtension.h"
#include "ZrWidgetShownToParentExtension.h"
#include "ZrWindowActivatedDeactivatedExtension.h"
#include "ZrWindowActiveStateChangedExtension.h"
#include "ZrWindowClosedExtension.h"
#include "ZrWindowStateChangedExtension.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A widget that records every event it gets itself, after all event filters.
class EventRecordingWidget : public QWidget
{
public:
    using QWidget::QWidget;
    // While true, closeEvent() ignores the event, so close() fails and the widget stays visible.
    bool refuseClose = false;
    QVector<QEvent::Type> received;

protected:
    bool event(QEvent *event) override
    {
        // Recorded before the base class handles it. An extension that swallowed the event in its
        // filter would leave no entry here.
        received.append(event->type());
        return QWidget::event(event);
    }
    void closeEvent(QCloseEvent *event) override
    {
        if (refuseClose)
            event->ignore();
        else
            QWidget::closeEvent(event);
    }
};

// Writes a signal argument as text for the log. Window states are written as their number, so
// Qt::WindowMaximized becomes "2"; other types rely on QVariant::toString().
QString formatArgument(const QVariant &value)
{
    if (value.userType() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.userType() == qMetaTypeId<Qt::WindowStates>())
        return QString::number(static_cast<int>(value.value<Qt::WindowStates>()));
    return value.toString();
}

// Every signal of an object, in emission order, as "name" or "name(argument)".
class SignalLog : public QObject
{
    Q_OBJECT
public:
    explicit SignalLog(QObject *sender)
    {
        // The slot is looked up by its name as text, so renaming hit() means changing this string
        // too.
        const QMetaMethod hit = metaObject()->method(metaObject()->indexOfSlot("hit()"));
        const QMetaObject *meta = sender->metaObject();
        // Starting after QObject's own methods keeps destroyed and objectNameChanged out of the
        // log, while signals inherited from classes in between are still included.
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            // QSignalSpy wants the text that the SIGNAL() macro makes, which is the signature with
            // a "2" in front.
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            // The spy is connected first, so it holds the arguments when hit runs.
            m_spies[i] = std::make_shared<QSignalSpy>(
                sender, QByteArray("2" + method.methodSignature()).constData());
            // All signals share one slot, which works out from the sender and the signal index
            // which of them fired.
            connect(sender, method, this, hit);
        }
    }

    QStringList entries;

private slots:
    void hit()
    {
        const QMetaMethod method = sender()->metaObject()->method(senderSignalIndex());
        // The spy collects all emissions of its signal, so the last entry belongs to the one being
        // handled. The sender's signal index is the same number the constructor used as the key.
        const QList<QVariant> arguments = m_spies.value(senderSignalIndex())->constLast();
        QString entry = QString::fromLatin1(method.name());
        // Only the first argument is written; a signal without arguments is logged by its bare
        // name.
        if (!arguments.isEmpty())
            entry += QStringLiteral("(%1)").arg(formatArgument(arguments.first()));
        entries.append(entry);
    }

private:
    // Keyed by method index. The shared pointer is needed because a spy cannot be copied into the
    // map.
    QMap<int, std::shared_ptr<QSignalSpy>> m_spies;
};

} // namespace

namespace {

class ZrWindowExtensionsTest : public ::testing::Test
{
protected:
    // The application keeps references to argc and argv, so they must be declared before it to be
    // destroyed after it.
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
};

// Delivers a bare event at once, without changing the widget's real state. The event can live on
// the stack because sendEvent() returns only after delivery and takes no ownership.
void send(QWidget *widget, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(widget, &event);
}

void activate(QWidget *widget)
{
    widget->show();
    QApplication::setActiveWindow(widget);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
}

// One table row. The signals must match exactly and in order, while the events only have to be
// among those received, since acting on a real widget brings others too.
struct ExtensionCase
{
    const char *name;
    std::function<QObject *(QWidget *)> make;
    std::function<void(EventRecordingWidget *)> act;
    QStringList signalsInOrder;
    QVector<QEvent::Type> eventsReachingWidget;
};

template<class Extension>
std::function<QObject *(QWidget *)> make()
{
    // Uses the constructor without a parent argument, which makes the widget the owner, as the
    // test checks.
    return [](QWidget *widget) { return new Extension(widget); };
}

} // namespace

TEST_F(ZrWindowExtensionsTest, EachExtensionSignalsItsEventsInOrderAndPassesThemOn)
{
    const ExtensionCase cases[] = {
        {"enabled",
         make<ZrWidgetEnabledStateChangedExtension>(),
         [](EventRecordingWidget *w) {
             w->setEnabled(false);
             w->setEnabled(true);
         },
         {"enabledStateChanged(false)", "enabledStateChanged(true)"},
         {QEvent::EnabledChange}},
        {"entered and left",
         make<ZrWidgetEnteredLeavedExtension>(),
         [](EventRecordingWidget *w) {
             send(w, QEvent::Enter);
             send(w, QEvent::Leave);
         },
         {"entered", "left"},
         {QEvent::Enter, QEvent::Leave}},
        {"focused",
         make<ZrWidgetFocusedExtension>(),
         [](EventRecordingWidget *w) {
             QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
             QCoreApplication::sendEvent(w, &in);
             QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
             QCoreApplication::sendEvent(w, &out);
             QFocusEvent again(QEvent::FocusIn, Qt::MouseFocusReason);
             // Three events but two signals: losing focus emits nothing, and the focus reason
             // makes no difference.
             QCoreApplication::sendEvent(w, &again);
         },
         {"focused", "focused"},
         {QEvent::FocusIn, QEvent::FocusOut}},
        {"hidden",
         make<ZrWidgetHiddenExtension>(),
         [](EventRecordingWidget *w) {
             w->show();
             w->hide();
         },
         {"hidden"},
         {QEvent::Show, QEvent::Hide}},
        {"parent",
         make<ZrWidgeParentChangedExtension>(),
         [](EventRecordingWidget *w) {
             // Only a created widget hears of the parent it is about to leave.
             w->winId();
             // The new parent is itself a child of the old one, so the test's owner still deletes
             // them all.
             w->setParent(new QWidget(w->parentWidget()));
         },
         {"parentAboutToChange", "parentChanged"},
         {QEvent::ParentAboutToChange, QEvent::ParentChange}},
        {"shown",
         make<ZrWidgetShownExtension>(),
         [](EventRecordingWidget *w) {
             w->show();
             w->hide();
             w->show();
         },
         {"shown", "shown"},
         {QEvent::Show}},
        {"shown to parent",
         make<ZrWidgetShownToParentExtension>(),
         [](EventRecordingWidget *w) { send(w, QEvent::ShowToParent); },
         {"shownToParent"},
         {QEvent::ShowToParent}},
        {"activated and deactivated",
         make<ZrWindowActivatedDeactivatedExtension>(),
         [](EventRecordingWidget *w) {
             // One event gives two signals, the general state change before the specific one.
             send(w, QEvent::WindowActivate);
             send(w, QEvent::WindowDeactivate);
         },
         {"activeStateChanged(true)", "activated", "activeStateChanged(false)", "deactivated"},
         {QEvent::WindowActivate, QEvent::WindowDeactivate}},
        {"active state",
         make<ZrWindowActiveStateChangedExtension>(),
         [](EventRecordingWidget *w) {
             // The widget is not active yet, so this event reports false; the real activation
             // after it reports true.
             send(w, QEvent::ActivationChange);
             activate(w);
         },
         {"activeStateChanged(false)", "deactivated", "activeStateChanged(true)", "activated"},
         {QEvent::ActivationChange}},
        {"closed, also when refused",
         make<ZrWindowClosedExtension>(),
         [](EventRecordingWidget *w) {
             w->show();
             w->refuseClose = true;
             // The refused close emits closed as well, although the window stays open.
             w->close();
             EXPECT_TRUE(w->isVisible());
             w->refuseClose = false;
             w->close();
         },
         {"closed", "closed"},
         {QEvent::Close}},
        {"window state",
         make<ZrWindowStateChangedExtension>(),
         [](EventRecordingWidget *w) {
             w->setWindowState(Qt::WindowMaximized);
             // Minimized is 1 and maximized is 2, so the combined state is logged as 3.
             w->setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
         },
         {"windowStateChanged(2)", "windowStateChanged(3)"},
         {QEvent::WindowStateChange}},
    };
    for (const ExtensionCase &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        auto *widget = new EventRecordingWidget(&owner);
        // Makes the widget a window of its own while owner still deletes it. Done before the
        // extension exists, so events caused by the new flags are not logged.
        widget->setWindowFlags(Qt::Window);
        QObject *extension = c.make(widget);
        EXPECT_EQ(extension->parent(), widget);
        SignalLog log(extension);
        c.act(widget);
        EXPECT_EQ(log.entries, c.signalsInOrder);
        for (QEvent::Type type : c.eventsReachingWidget)
            EXPECT_TRUE(widget->received.contains(type)) << "event type " << type;
    }
}

TEST_F(ZrWindowExtensionsTest, AnotherParentOwnsTheExtensionAndTwoKindsOnOneWidgetBothHear)
{
    QObject owner;
    EventRecordingWidget widget;
    auto *shown = new ZrWidgetShownExtension(&widget, &owner);
    auto *hidden = new ZrWidgetHiddenExtension(&widget);
    EXPECT_EQ(shown->parent(), &owner);
    QSignalSpy shownSpy(shown, &ZrWidgetShownExtension::shown);
    QSignalSpy hiddenSpy(hidden, &ZrWidgetHiddenExtension::hidden);
    widget.show();
    widget.hide();
    EXPECT_EQ(shownSpy.count(), 1);
    EXPECT_EQ(hiddenSpy.count(), 1);
    // The widget lives on, and showing it again must not reach the deleted extension. The spy
    // keeps its count after its sender is gone.
    delete shown;
    widget.show();
    EXPECT_EQ(shownSpy.count(), 1);
}

TEST_F(ZrWindowExtensionsTest, HiddenIsEmittedOncePerVisiblePeriod)
{
    struct Case
    {
        const char *name;
        bool shownAtConstruction;
        // For "shH" the h ends the visible period and emits once; the extra Hide event finds no
        // open period, so the count stays 1.
        const char *steps; // s show, h hide, H a Hide event without a show
        int hiddenCount;
    };
    const Case cases[] = {
        {"built hidden, hide before the first show", false, "H", 0},
        {"built hidden, then shown and hidden", false, "Hsh", 1},
        {"built shown, first hide", true, "h", 1},
        {"show, hide, hide", false, "shH", 1},
        {"two visible periods", false, "shsh", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget widget;
        // Here the Show event comes before the extension exists, so the extension has to take the
        // visible state from the widget itself for the first hide to count.
        if (c.shownAtConstruction)
            widget.show();
        // Declared after the widget, so it is destroyed first.
        ZrWidgetHiddenExtension extension(&widget, nullptr);
        QSignalSpy hidden(&extension, &ZrWidgetHiddenExtension::hidden);
        for (const char *step = c.steps; *step; ++step) {
            if (*step == 's')
                widget.show();
            else if (*step == 'h')
                widget.hide();
            else
                send(&widget, QEvent::Hide);
        }
        EXPECT_EQ(hidden.count(), c.hiddenCount);
    }
}

TEST_F(ZrWindowExtensionsTest, ParentAboutToChangeSeesTheOldParentAndParentChangedTheNew)
{
    QWidget oldParent;
    QWidget newParent;
    auto *widget = new QWidget(&oldParent);
    // Showing the parent also creates the child's window resources. Without that Qt sends no
    // ParentAboutToChange, and seenBefore would stay null.
    oldParent.show();
    ZrWidgeParentChangedExtension extension(widget, nullptr);
    QWidget *seenBefore = nullptr;
    QWidget *seenAfter = nullptr;
    // The slots run during setParent(), so they see the parent as it is at that very moment.
    QObject::connect(&extension, &ZrWidgeParentChangedExtension::parentAboutToChange,
                     [&] { seenBefore = widget->parentWidget(); });
    QObject::connect(&extension, &ZrWidgeParentChangedExtension::parentChanged,
                     [&] { seenAfter = widget->parentWidget(); });
    widget->setParent(&newParent);
    EXPECT_EQ(seenBefore, &oldParent);
    EXPECT_EQ(seenAfter, &newParent);
}

TEST_F(ZrWindowExtensionsTest, TheWindowListMarkerKeepsItsTypeAndMarksOnlyItsParent)
{
    QWidget window;
    auto *child = new QWidget(&window);
    auto *marker = new ZrShowInWindowListExtension(child, ZrWindowTypeStandard);
    EXPECT_EQ(marker->getWindowType(), ZrWindowTypeStandard);
    EXPECT_EQ(marker->parent(), child);
    // The search stops at direct children because the marker sits below child; a deeper search
    // would find it and take the outer window for marked.
    EXPECT_EQ(
        window.findChild<ZrShowInWindowListExtension *>(QString(), Qt::FindDirectChildrenOnly),
        nullptr);
    // The temporary marker is destroyed at the end of this statement and so leaves its parent's
    // child list again.
    EXPECT_EQ(ZrShowInWindowListExtension(&window, ZrWindowTypeDialog).getWindowType(),
              ZrWindowTypeDialog);
}

#include "ZrWindowExtensionsTest.moc"
