/*
 * Declares a copyable spacer item whose size and policies can be read and set one by one.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QSpacerItem>

class ZRCONTROLS_EXPORT ZrSpacerItem : public QSpacerItem
{
public:
    /* Without arguments the item is 0 by 0, with Minimum policies that let it grow. */
    ZrSpacerItem(int width = 0, int height = 0, QSizePolicy::Policy horizontal = QSizePolicy::Minimum,
                 QSizePolicy::Policy vertical = QSizePolicy::Minimum);
    ZrSpacerItem(const ZrSpacerItem &other);
    ZrSpacerItem(ZrSpacerItem &&other);
    ZrSpacerItem &operator=(const ZrSpacerItem &other);
    ZrSpacerItem &operator=(ZrSpacerItem &&other);
    ~ZrSpacerItem() override;

    int width() const;
    int height() const;
    QSizePolicy::Policy horizontalPolicy() const;
    QSizePolicy::Policy verticalPolicy() const;
    /* The setters do not invalidate a layout that holds the item; the caller has to. */
    void setWidth(int width);
    void setHeight(int height);
    void setHorizontalPolicy(QSizePolicy::Policy policy);
    void setVerticalPolicy(QSizePolicy::Policy policy);
};
