#pragma once

#include "ZrControlsExport.h"

#include <QObject>

class QWidget;

// Emits initializeRequired once, from the event loop, after the widget's first show has been
// processed, so its owner can load the data then.
class ZRCONTROLS_EXPORT ZrWidgetInitializeDataExtension : public QObject
{
    Q_OBJECT

public:
    explicit ZrWidgetInitializeDataExtension(QWidget *widget);
    ~ZrWidgetInitializeDataExtension() override;

    bool hadInitialization() const;

signals:
    void initializeRequired();

private slots:
    void noteInitialization();

private:
    QWidget *m_widget;
    bool m_hadInitialization = false;
};
