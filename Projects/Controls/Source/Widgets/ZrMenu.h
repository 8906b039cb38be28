/*
 * Declares an exported QMenu subclass; it has no Q_OBJECT, so its meta-object is that of QMenu.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QMenu>
#include <QString>

class ZRCONTROLS_EXPORT ZrMenu : public QMenu
{
public:
    ZrMenu(const QString &title, QWidget *parent);
    explicit ZrMenu(QWidget *parent = nullptr);
    ~ZrMenu() override;
};
