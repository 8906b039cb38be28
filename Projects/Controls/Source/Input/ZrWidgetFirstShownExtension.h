/*
 * An event filter object that has either the watched widget or a separate object as its parent,
 * depending on the constructor.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QObject>

class QWidget;

// Emits firstShown once, at the watched widget's first show.
class ZRCONTROLS_EXPORT ZrWidgetFirstShownExtension : public QObject
{
    Q_OBJECT

public:
    explicit ZrWidgetFirstShownExtension(QWidget *widget);
    ZrWidgetFirstShownExtension(QWidget *widget, QObject *parent);
    ~ZrWidgetFirstShownExtension() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void firstShown();

private:
    // Stays set when the widget is hidden again.
    bool m_shown = false;
};
