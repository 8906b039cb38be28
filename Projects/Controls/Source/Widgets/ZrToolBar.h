/*
 * A QToolBar subclass exported from the controls library, with the same two kinds of constructor.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QString>
#include <QToolBar>
#include <functional>


class ZRCONTROLS_EXPORT ZrToolBar : public QToolBar
{
public:
    explicit ZrToolBar(const QString &title, QWidget *parent = nullptr);
    explicit ZrToolBar(QWidget *parent = nullptr);
    ~ZrToolBar() override;
};
