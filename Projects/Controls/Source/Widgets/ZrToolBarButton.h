#pragma once

#include "ZrControlsExport.h"

#include <QIcon>
#include <QString>
#include <QToolButton>
#include <functional>

class ZrAction;

// The button of the base window's tool bar: text under the icon.
class ZRCONTROLS_EXPORT ZrToolBarButton : public QToolButton
{
public:
    explicit ZrToolBarButton(QWidget *parent = nullptr);
    // Icon only, the text as tool tip.
    ZrToolBarButton(const QIcon &icon, const QString &text);
    ~ZrToolBarButton() override;

    static ZrToolBarButton *factory(const QString &text, const QString &toolTip, const QString &stockIcon,
                                    QWidget *parent = nullptr);
    static ZrToolBarButton *factory(ZrAction *action, QWidget *parent = nullptr);
    void setMenu(QMenu *menu);
    QSize sizeHint() const override;
};
