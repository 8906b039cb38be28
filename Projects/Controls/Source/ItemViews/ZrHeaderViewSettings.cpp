/*
 * Captures the order, widths, visibility and sort indicator of a QHeaderView as a plain value and
 * puts them onto a header again. Capture runs in logical order; applying sizes and moves the
 * sections in position order, then sets visibility and finally sorting. A null header gives an
 * empty state on capture and is ignored when applying.
 */
#include "ZrHeaderViewSettings.h"

#include <QHeaderView>

#include <algorithm>

ZrHeaderViewSettings::ZrHeaderViewSettings() = default;

ZrHeaderViewSettings::ZrHeaderViewSettings(const QList<ZrHeaderViewSettingsColumn> &columns)
    : m_columns(columns)
{
}

ZrHeaderViewSettings::ZrHeaderViewSettings(const QList<ZrHeaderViewSettingsColumn> &columns, int sortSection,
                                           Qt::SortOrder sortOrder)
    : m_columns(columns)
    , m_sortSection(sortSection)
    , m_sortOrder(sortOrder)
{
}

ZrHeaderViewSettings::ZrHeaderViewSettings(QHeaderView *header)
{
    if (!header)
        return;
    for (int i = 0; i < header->count(); ++i) {
        ZrHeaderViewSettingsColumn column;
        column.logicalIndex = i;
        column.position = header->visualIndex(i);
        // The size of a hidden section is 0, so its former width is not captured: a column hidden
        // at 120 is stored with 0 and gets the default section size when applied.
        column.width = header->sectionSize(i);
        // A section squeezed to width 0 counts as hidden too.
        column.visible = !header->isSectionHidden(i) && column.width != 0;
        m_columns.append(column);
    }
    m_sortSection = header->sortIndicatorSection();
    m_sortOrder = header->sortIndicatorOrder();
}

ZrHeaderViewSettings::ZrHeaderViewSettings(const ZrHeaderViewSettings &other) = default;
ZrHeaderViewSettings::ZrHeaderViewSettings(ZrHeaderViewSettings &&other) noexcept = default;
ZrHeaderViewSettings &ZrHeaderViewSettings::operator=(const ZrHeaderViewSettings &other) = default;
ZrHeaderViewSettings &ZrHeaderViewSettings::operator=(ZrHeaderViewSettings &&other) noexcept = default;
ZrHeaderViewSettings::~ZrHeaderViewSettings() = default;

const QList<ZrHeaderViewSettingsColumn> &ZrHeaderViewSettings::columns() const
{
    return m_columns;
}

int ZrHeaderViewSettings::sortSection() const
{
    return m_sortSection;
}

Qt::SortOrder ZrHeaderViewSettings::sortOrder() const
{
    return m_sortOrder;
}

void ZrHeaderViewSettings::applyTo(QHeaderView *header) const
{
    if (!header)
        return;
    // A sorted copy leaves m_columns in its own order. Placing from the lowest position up keeps
    // later moves from shifting sections already placed, as long as the positions have no gaps.
    QList<ZrHeaderViewSettingsColumn> byPosition = m_columns;
    std::sort(byPosition.begin(), byPosition.end(),
              [](const ZrHeaderViewSettingsColumn &a, const ZrHeaderViewSettingsColumn &b) {
                  return a.position < b.position;
              });
    for (const ZrHeaderViewSettingsColumn &column : qAsConst(byPosition)) {
        const int from = header->visualIndex(column.logicalIndex);
        header->resizeSection(column.logicalIndex, column.width == 0 ? header->defaultSectionSize() : column.width);
        header->moveSection(from, column.position);
    }
    // Hiding follows sizing, so QHeaderView keeps the size just set for when the section is shown
    // again.
    for (const ZrHeaderViewSettingsColumn &column : m_columns)
        header->setSectionHidden(column.logicalIndex, !column.visible);
    applySortingTo(header);
}

void ZrHeaderViewSettings::applySortingTo(QHeaderView *header) const
{
    // Also usable alone, to put back the sorting and leave the columns as they are.
    if (header)
        header->setSortIndicator(m_sortSection, m_sortOrder);
}
