#pragma once

#include "ZrControlsExport.h"
#include "ZrWidget.h"

class ZrVBoxLayout;

// The content of a category overview page: a column of links to the category's pages.
class ZRCONTROLS_EXPORT ZrModernSettingsLinkWidget : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrModernSettingsLinkWidget(QWidget *parent = nullptr);

    // After the earlier links, before the closing stretch.
    void addLink(int id, const QString &text);

signals:
    void linkClicked(int pageIndex);

private:
    ZrVBoxLayout *m_layout = nullptr;
};
