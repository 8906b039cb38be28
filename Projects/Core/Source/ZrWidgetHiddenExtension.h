#pragma once

#include "ZrCoreExport.h"

#include <QObject>

class QWidget;

// Emits hidden once per visible period: on the Hide that ends it. A widget that was hidden when
// the extension was made gives nothing until it has been shown once. Installed as event filter
// on the widget; it never consumes an event. GUI thread only.
class ZRCORE_EXPORT ZrWidgetHiddenExtension : public QObject
{
    Q_OBJECT
public:
    explicit ZrWidgetHiddenExtension(QWidget *widget);
    ZrWidgetHiddenExtension(QWidget *widget, QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void hidden();

private:
    bool m_shown = false;
};
