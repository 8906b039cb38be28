#pragma once

#include "ZrControlsExport.h"

#include <QList>

class QHeaderView;

struct ZrHeaderViewSettingsColumn
{
    bool visible = true;
    int logicalIndex = 0;
    int position = 0;
    // 0: the header's default section size when applied.
    int width = 0;
};

// The column state of a header as plain data: taken from any header, put onto any header.
class ZRCONTROLS_EXPORT ZrHeaderViewSettings
{
public:
    ZrHeaderViewSettings();
    explicit ZrHeaderViewSettings(const QList<ZrHeaderViewSettingsColumn> &columns);
    ZrHeaderViewSettings(const QList<ZrHeaderViewSettingsColumn> &columns, int sortSection, Qt::SortOrder sortOrder);
    explicit ZrHeaderViewSettings(QHeaderView *header);
    ZrHeaderViewSettings(const ZrHeaderViewSettings &other);
    ZrHeaderViewSettings(ZrHeaderViewSettings &&other) noexcept;
    ZrHeaderViewSettings &operator=(const ZrHeaderViewSettings &other);
    ZrHeaderViewSettings &operator=(ZrHeaderViewSettings &&other) noexcept;
    ~ZrHeaderViewSettings();

    const QList<ZrHeaderViewSettingsColumn> &columns() const;
    int sortSection() const;
    Qt::SortOrder sortOrder() const;

    // Entries that do not fit the header are ignored by the header.
    void applyTo(QHeaderView *header) const;
    void applySortingTo(QHeaderView *header) const;

private:
    QList<ZrHeaderViewSettingsColumn> m_columns;
    int m_sortSection = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
