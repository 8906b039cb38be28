#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QString>
#include <QWidget>

// The base of the suite's own widgets and windows: a first-show hook, signals for an accepted
// close and for focus, retranslation through the tree of ZrWidgets, and the window's geometry
// as XML.
class ZRCONTROLS_EXPORT ZrWidget : public QWidget, public ZrDpiAwareWidget<ZrWidget>
{
    Q_OBJECT

public:
    explicit ZrWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrWidget() override;

    // Calls retranslateUi of every ZrWidget below whose nearest ZrWidget ancestor is this one,
    // so each is reached once per call on the root. Overrides call the base.
    virtual void retranslateUi();

    // The window containing this widget, restored from or saved to the window-state XML.
    void loadGeometry(const QString &xml);
    void loadFrameGeometry(const QString &xml);
    QString saveGeometry();

    // Resizes so that the frame geometry becomes width x height.
    void resizeWithFrame(int width, int height);

signals:
    void firstShown();
    void closed();
    void gainedFocus();

protected:
    // Runs once, on the first show; the default emits firstShown.
    virtual void firstShowEvent(QShowEvent *event);

    void focusInEvent(QFocusEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *parentZrWidget() const;

    bool m_firstShowPending = true;
};
