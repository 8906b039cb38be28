#pragma once

#include "ZrControlsExport.h"

#include <QPointer>
#include <QWidget>

class ZrDockContainerSplitter;
class ZrDockContainerTabWidget;

// One named layout of a dock container: a root splitter or a root tab widget, and a preview of
// the whole arrangement. Its object name is the layout's key.
class ZRCONTROLS_EXPORT ZrDockContainerLayout : public QWidget
{
    Q_OBJECT
public:
    explicit ZrDockContainerLayout(ZrDockContainerSplitter *rootSplitter);
    explicit ZrDockContainerLayout(ZrDockContainerTabWidget *rootTabWidget);
    ~ZrDockContainerLayout() override;

    QString name() const;
    void setName(const QString &name);
    ZrDockContainerSplitter *splitter() const;
    ZrDockContainerTabWidget *tabWidget() const;
    QWidget *preview() const;
    int countDocksRecursive() const;
    int countVisibleDocksRecursive() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setRoot(QWidget *root, QWidget *rootPreview);

    ZrDockContainerSplitter *m_rootSplitter = nullptr;
    ZrDockContainerTabWidget *m_rootTabWidget = nullptr;
    QPointer<QWidget> m_previewWidget;
    QString m_displayName;
};
