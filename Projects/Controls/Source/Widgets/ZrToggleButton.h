#pragma once

#include "ZrControlsExport.h"
#include "ZrToolButton.h"

#include <QIcon>
#include <QString>


// A checkable tool button showing a second icon and tool tip while checked.
class ZRCONTROLS_EXPORT ZrToggleButton : public ZrToolButton
{
    Q_OBJECT

public:
    explicit ZrToggleButton(QWidget *parent = nullptr);
    ~ZrToggleButton() override;

    void setIcon(const QIcon &icon);
    void setToolTip(const QString &toolTip);
    void setIconToggled(const QIcon &icon);
    void setToolTipToggled(const QString &toolTip);

    // 25 x 25 pixels at any DPI.
    static ZrToggleButton *factorySmall(const QString &stockIcon, const QString &toolTip,
                                        const QString &stockIconToggled, const QString &toolTipToggled,
                                        QWidget *parent = nullptr);

private slots:
    void handleToggle(bool checked);

private:
    QString m_toolTipToggled;
    QIcon m_iconToggled;
    QString m_toolTip;
    QIcon m_icon;
};
