#pragma once

#include "ZrControlsExport.h"
#include "ZrWidget.h"

class ZrScrollArea;

// Any widget in a frameless, resizable scroll area with the standard 7-pixel margin.
class ZRCONTROLS_EXPORT ZrEmbeddedScrollWidget : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrEmbeddedScrollWidget(QWidget *parent = nullptr);
    ~ZrEmbeddedScrollWidget() override;

    // Unparented; the caller places it.
    static ZrEmbeddedScrollWidget *make(QWidget *widget);
    static ZrEmbeddedScrollWidget *makeMarginLess(QWidget *widget);

    // The scroll area takes the widget and deletes one set before.
    void setWidget(QWidget *widget);
    QWidget *widget() const;
    ZrScrollArea *scrollArea() const;

private:
    ZrScrollArea *m_scrollArea = nullptr;
};
