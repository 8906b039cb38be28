#pragma once

#include "ZrControlsExport.h"

#include <QObject>
#include <QString>

class QWidget;

// A window title made of a window name, the name of the data shown and a changed-data marker:
// "Projects [Main]*".
class ZRCONTROLS_EXPORT ZrWindowTitle : public QObject
{
    Q_OBJECT

public:
    ZrWindowTitle(const QString &windowName, const QString &dataName, QObject *parent = nullptr);
    explicit ZrWindowTitle(const QString &windowName, QObject *parent = nullptr);
    ~ZrWindowTitle() override;

    virtual QString asString() const;
    // Sets the widget's title now and keeps it current; repeated calls connect once.
    void apply(QWidget *widget);

    const QString &windowName() const;
    const QString &dataName() const;
    bool getDataHasChanged() const;

signals:
    void titleChanged(QString title);
    void dataChanged(bool changed);

public slots:
    void setWindowName(QString windowName);
    void setDataName(QString dataName);
    void setDataHasChanged(bool changed);
    void setDataHasChanged();
    void resetDataHasChanged();

protected:
    virtual void updateTitle();

private:
    QString m_windowName;
    QString m_dataName;
    bool m_dataHasChanged = false;
};
