/*
 * Declares a splitter that adds DPI-aware mixins for the widget, its frame and its handle width.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QSplitter>

class ZRCONTROLS_EXPORT ZrSplitter : public QSplitter,
                                     public ZrDpiAwareWidget<ZrSplitter>,
                                     public ZrDpiAwareFrame<ZrSplitter>,
                                     public ZrDpiAwareHandleWidth<ZrSplitter>
{
    Q_OBJECT

public:
    /* Leaves the orientation at Qt's default, horizontal. */
    explicit ZrSplitter(QWidget *parent = nullptr);
    explicit ZrSplitter(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~ZrSplitter() override;
};
