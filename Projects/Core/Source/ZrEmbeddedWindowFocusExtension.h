#pragma once

#include "ZrCoreExport.h"

#include <QObject>

class QWidget;

// Gives a window embedded in another top-level window (a dock, a tab page) an active state of
// its own: active while keyboard focus is on it or a widget below it. The last focus widget is
// kept as the window's focus proxy, so activateWindow returns focus to it. A subtree below a
// widget with an extension of its own belongs to that extension. The window owns the extension
// (its Qt parent). Never consumes an event. GUI thread only.
class ZRCORE_EXPORT ZrEmbeddedWindowFocusExtension : public QObject
{
    Q_OBJECT
public:
    explicit ZrEmbeddedWindowFocusExtension(QWidget *window);
    ~ZrEmbeddedWindowFocusExtension() override;

    // The direct child extension of the widget with an empty object name, or null.
    static ZrEmbeddedWindowFocusExtension *GetFocusExtension(QWidget *widget);
    static bool CheckForFocusExtension(QWidget *widget);
    // The extension of the nearest ancestor that has one, starting at the parent widget.
    static ZrEmbeddedWindowFocusExtension *GetNextFocusExtensionInParents(QWidget *widget);

    bool isActive() const;
    bool checkForOtherFocusExtension(QWidget *widget);

public slots:
    void activateWindow();

signals:
    void activeStateChanged(bool);
    void activated();
    void deactivated();
    void focusWidgetChanged(QWidget *);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *parentWidget() const;
    bool isParent(const QWidget *widget) const;
    bool isMyChildOrMyself(QWidget *widget) const;
    QWidget *getLastFocusWidget() const;
    bool hasLastFocusWidget() const;
    bool isLastFocusWidget(const QWidget *widget) const;
    void setLastFocusWidget(QWidget *widget);
    void setActive(bool active);
    void applyTo(QWidget *widget);
    void removeChildsRecursive(QWidget *widget);
    void removeFrom(QWidget *widget);
    QWidget *findNextFocusWidget() const;

    bool m_active = false;
};
