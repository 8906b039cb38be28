#pragma once

#include "ZrControlsExport.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QTabWidget>

class QFrame;
class ZrDockContainerPlaceholder;

// An inner node of a dock container layout: placeholders as tabs (tabs at the bottom). A tab
// follows its placeholder's icon, title and visibility; the whole widget hides while no tab is
// visible.
class ZRCONTROLS_EXPORT ZrDockContainerTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    ZrDockContainerTabWidget();
    ~ZrDockContainerTabWidget() override;

    void addPlaceholder(ZrDockContainerPlaceholder *placeholder);
    QList<ZrDockContainerPlaceholder *> tabPlaceholders() const;
    int countVisibleDocksRecursive() const;
    QWidget *preview() const;
    QSize previewNeedSize() const;
    void setup();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<ZrDockContainerPlaceholder *> m_tabPlaceholders;
    QPointer<QFrame> m_previewFrame;
};
