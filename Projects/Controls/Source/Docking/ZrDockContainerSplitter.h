#pragma once

#include "ZrControlsExport.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QSplitter>

class ZrDockContainerPlaceholder;
class ZrDockContainerTabWidget;
class ZrLayoutedDockContainerBuilder;
class ZrLayoutedTabWidgetBuilder;

// An inner node of a dock container layout: placeholders, nested splitters and tab widgets side
// by side, plus names of docks this layout leaves in a main-window area. Keeps a preview of
// itself made of frames.
class ZRCONTROLS_EXPORT ZrDockContainerSplitter : public QSplitter
{
    Q_OBJECT
public:
    struct ChildEntry
    {
        enum Kind { Placeholder, MainWindowArea, VerticalLayout, HorizontalLayout, TabLayout };
        Kind kind = Placeholder;
        ZrDockContainerPlaceholder *placeholder = nullptr;
        QString name;
        Qt::DockWidgetArea area = Qt::NoDockWidgetArea;
        ZrDockContainerSplitter *splitter = nullptr;
        ZrDockContainerTabWidget *tabWidget = nullptr;
    };

    explicit ZrDockContainerSplitter(Qt::Orientation orientation);
    ~ZrDockContainerSplitter() override;

    void addPlaceholder(ZrDockContainerPlaceholder *placeholder, int stretch);
    void addHorizontalLayout(const ZrLayoutedDockContainerBuilder &builder, int stretch);
    void addVerticalLayout(const ZrLayoutedDockContainerBuilder &builder, int stretch);
    void addHorizontalTabLayout(const ZrLayoutedTabWidgetBuilder &builder, int stretch);
    // The named dock, when this layout does not place it, belongs into that main-window area.
    void moveNamedWidgetToMainWindowArea(const QString &name, Qt::DockWidgetArea area);
    Qt::DockWidgetArea getMainWindowArea(const QString &name) const;

    int countDocksRecursive() const;
    int countVisibleDocksRecursive() const;
    const QList<ChildEntry> &childEntries() const;

    QWidget *preview() const;
    // In preview cells: along the axis one per placeholder or nested splitter; across it the
    // largest nested need.
    QSize previewNeedSize() const;
    void setup();

private:
    void addNode(ChildEntry::Kind kind, QWidget *node, QWidget *nodePreview, int stretch);

    QList<ChildEntry> m_childEntries;
    QPointer<QWidget> m_previewWidget;
};
