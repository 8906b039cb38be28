/*
 * Logs mouse, key and focus events as Qt delivers them, with the receiving object and its
 * surroundings. install() creates a single tracer as a child of the application object and makes
 * it that object's event filter, which puts eventFilter() in front of the delivery to objects of
 * the GUI thread. describe() and focusChain() turn the receiver into text, and focusHidesText()
 * decides whether a key code may be written. The native tracer relies on the same decision, so a
 * change there affects both logs.
 */
#include "ZrInputDiagnosticsQtTracer.h"

#include "ZrLogger.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

namespace {

constexpr int kDescribedAncestors = 6;

// The one tracer; it goes with the application object, its parent.
QPointer<ZrInputDiagnosticsQtTracer> s_tracer;

// Lists the widget and all its parents, one per line, with focus policy and focus proxy. This
// shows which widget could have taken the focus from a click. The result is empty for an object
// that is not a widget, such as a QWindow.
QString focusChain(const QObject *object)
{
    QString chain;
    for (auto *widget = qobject_cast<const QWidget *>(object); widget;
         widget = widget->parentWidget()) {
        const QWidget *proxy = widget->focusProxy();
        chain
            += QStringLiteral("\n      %1 policy=%2 proxy=%3")
                   .arg(QString::fromLatin1(widget->metaObject()->className()))
                   .arg(int(widget->focusPolicy()))
                   .arg(proxy ? ZrInputDiagnosticsQtTracer::describe(proxy) : QStringLiteral("-"));
    }
    return chain;
}

} // namespace

ZrInputDiagnosticsQtTracer::ZrInputDiagnosticsQtTracer(QObject *parent)
    : QObject(parent)
{ }

bool ZrInputDiagnosticsQtTracer::install()
{
    // The pointer clears itself when the application deletes its child, so this is true only while
    // a tracer exists, and a second application object can get a new one.
    if (s_tracer)
        return true;
    if (!s_logger.canLog(ZrLogger::Debug))
        return false;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return false;
    s_tracer = new ZrInputDiagnosticsQtTracer(application);
    application->installEventFilter(s_tracer);
    return true;
}

QString ZrInputDiagnosticsQtTracer::describe(const QObject *object)
{
    if (!object)
        return QStringLiteral("<null>");
    QString text = QStringLiteral("%1(%2)").arg(
        QString::fromLatin1(object->metaObject()->className()), object->objectName());
    if (auto *widget = qobject_cast<const QWidget *>(object)) {
        int described = 0;
        // Nearest parents come first and the walk ends after six, so a widget nested nine deep
        // loses its outermost three.
        for (const QWidget *ancestor = widget->parentWidget();
             ancestor && described < kDescribedAncestors;
             ancestor = ancestor->parentWidget(), ++described)
            text += QStringLiteral(" < %1").arg(
                QString::fromLatin1(ancestor->metaObject()->className()));
    }
    return text;
}

QString ZrInputDiagnosticsQtTracer::focusReasonName(int reason)
{
    switch (reason) {
    case Qt::MouseFocusReason:
        return QStringLiteral("Mouse");
    case Qt::TabFocusReason:
        return QStringLiteral("Tab");
    case Qt::BacktabFocusReason:
        return QStringLiteral("Backtab");
    case Qt::ActiveWindowFocusReason:
        return QStringLiteral("ActiveWindow");
    case Qt::PopupFocusReason:
        return QStringLiteral("Popup");
    case Qt::ShortcutFocusReason:
        return QStringLiteral("Shortcut");
    case Qt::MenuBarFocusReason:
        return QStringLiteral("MenuBar");
    // QWidget::setFocus() without an argument uses this reason, so the name points to focus moved
    // by code.
    case Qt::OtherFocusReason:
        return QStringLiteral("Other/setFocus");
    default:
        return QStringLiteral("?");
    }
}

bool ZrInputDiagnosticsQtTracer::focusHidesText()
{
    // focusObject() belongs to QGuiApplication. Without a GUI application or a focus object
    // nothing counts as hidden.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    QObject *focus = QGuiApplication::focusObject();
    if (!focus)
        return false;
    // Any echo mode but Normal counts, including NoEcho, where even the length of the text is kept
    // from view.
    if (auto *edit = qobject_cast<QLineEdit *>(focus);
        edit && edit->echoMode() != QLineEdit::Normal)
        return true;
    Qt::InputMethodHints hints;
    if (auto *widget = qobject_cast<QWidget *>(focus)) {
        hints = widget->inputMethodHints();
    } else {
        // A focus object that is no widget is asked through the event input methods use. The event
        // passes through this tracer's own filter, where its type falls to the default case, so it
        // does not recurse. An unanswered query leaves an invalid value, which converts to 0, no
        // hints.
        QInputMethodQueryEvent query(Qt::ImHints);
        QCoreApplication::sendEvent(focus, &query);
        hints = Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
    }
    return hints & (Qt::ImhHiddenText | Qt::ImhSensitiveData);
}

// Runs once for each object an event is delivered to, so a press that is passed on from a child to
// its parent gives several lines.
bool ZrInputDiagnosticsQtTracer::eventFilter(QObject *watched, QEvent *event)
{
    static const char function[] = "ZrInputDiagnosticsQtTracer::eventFilter";
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        ZR_LOG(s_logger, ZrLogger::Debug, function, QStringLiteral("MOUSE-PRESS   -> %1"),
               describe(watched) + focusChain(watched));
        break;
    case QEvent::MouseButtonRelease:
        ZR_LOG(s_logger, ZrLogger::Debug, function, QStringLiteral("MOUSE-RELEASE -> %1"),
               describe(watched));
        break;
    case QEvent::KeyPress:
        // The level is checked first so that focusHidesText(), which may send an event, does not
        // run for every key while debug logging is off.
        if (s_logger.canLog(ZrLogger::Debug)) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString modifiers = QString::number(uint(key->modifiers()), 16);
            // A debug log must not spell out a password.
            if (focusHidesText())
                ZR_LOG(s_logger, ZrLogger::Debug, function,
                       QStringLiteral("KEY key=* mod=0x%1 -> %2"), modifiers, describe(watched));
            else
                ZR_LOG(s_logger, ZrLogger::Debug, function,
                       QStringLiteral("KEY key=0x%1 mod=0x%2 -> %3"),
                       QString::number(uint(key->key()), 16), modifiers, describe(watched));
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        ZR_LOG(s_logger, ZrLogger::Debug, function, QStringLiteral("FOCUS-%1 [%2] %3"),
               event->type() == QEvent::FocusIn ? QStringLiteral("IN ") : QStringLiteral("OUT"),
               focusReasonName(static_cast<QFocusEvent *>(event)->reason()), describe(watched));
        break;
    default:
        break;
    }
    // The base class returns false, so the event continues to its receiver.
    return QObject::eventFilter(watched, event);
}
