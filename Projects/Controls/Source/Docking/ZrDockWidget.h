#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QDockWidget>
#include <QMargins>

// The suite's plain dock widget: reports its closing and can bring itself to the front.
class ZRCONTROLS_EXPORT ZrDockWidget : public QDockWidget, public ZrDpiAwareWidget<ZrDockWidget>
{
    Q_OBJECT
public:
    explicit ZrDockWidget(const QString &title, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    explicit ZrDockWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    // Shows, raises, activates and focuses the dock.
    void activate();

signals:
    // After every close event, accepted or not.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
};

// Keeps the contents margins of a dock's content widget at one value while docked and another
// while floating. A child of the dock. On a ZrDockWindow a new content widget gets them at once;
// on other docks at the next change of location or floating state.
class ZRCONTROLS_EXPORT ZrDockWidgetCleanMarginsExtension : public QObject
{
    Q_OBJECT
public:
    // Docked 0, 7, 0, 0; floating 4, 7, 4, 4.
    explicit ZrDockWidgetCleanMarginsExtension(QDockWidget *dock);
    ZrDockWidgetCleanMarginsExtension(QDockWidget *dock, const QMargins &margins);
    ZrDockWidgetCleanMarginsExtension(QDockWidget *dock, const QMargins &docked, const QMargins &floating);

    static QMargins defaultDockedMargins();
    static QMargins defaultFloatingMargins();

private slots:
    void applyContentsMargins();

private:
    QDockWidget *m_dock;
    QMargins m_dockedMargins;
    QMargins m_floatingMargins;
};

// The same with margins scaled once, at construction, for the general DPI factors.
class ZRCONTROLS_EXPORT ZrDockWidgetCleanDpiAwareMarginsExtension : public ZrDockWidgetCleanMarginsExtension
{
    Q_OBJECT
public:
    explicit ZrDockWidgetCleanDpiAwareMarginsExtension(QDockWidget *dock);
    ZrDockWidgetCleanDpiAwareMarginsExtension(QDockWidget *dock, const QMargins &margins);
    ZrDockWidgetCleanDpiAwareMarginsExtension(QDockWidget *dock, const QMargins &docked, const QMargins &floating);
};

// Makes a floating dock a normal top-level window (title, minimise and close buttons, no tool
// window, so it gets its own task bar entry) and a plain child again when it is docked.
class ZRCONTROLS_EXPORT ZrDockWidgetFloatingAsWindowExtension : public QObject
{
    Q_OBJECT
public:
    explicit ZrDockWidgetFloatingAsWindowExtension(QDockWidget *dock);

    // Window, title, system menu, minimise and close button: 0x08007001.
    static constexpr int FloatingWindowFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

private slots:
    void handleTopLevelChanged(bool topLevel);

private:
    Qt::WindowFlags m_dockedWindowFlags;
    QDockWidget *m_dock;
};
