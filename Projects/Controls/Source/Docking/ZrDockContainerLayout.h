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
    // The splitters' state and geometry and the placeholders' visibility as compact JSON; empty
    // for a layout without object name.
    QString settings() const;
    // False for a value that is not an object, a splitter without stored state or geometry; a
    // text that is not JSON, or a placeholder without a boolean, throws nlohmann's exceptions.
    bool setSettings(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setRoot(QWidget *root, QWidget *rootPreview);
    QString calculateSettings() const;

    ZrDockContainerSplitter *m_rootSplitter = nullptr;
    ZrDockContainerTabWidget *m_rootTabWidget = nullptr;
    QPointer<QWidget> m_previewWidget;
    QString m_displayName;
};
