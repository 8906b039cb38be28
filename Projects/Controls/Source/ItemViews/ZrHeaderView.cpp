/*
 * Extends QHeaderView with a column state written to and read from XML, remembered widths for
 * hidden columns, and a menu, built on first use, that shows and hides columns. Moves, resizes and
 * sort changes arrive through the base class signals, and the check slots pass them on as
 * modified() only if something differs. The width memory links hiding, saving and loading, while
 * the map of menu actions lets a load update the check marks.
 */
#include "ZrHeaderView.h"

#include "ZrHeaderViewXml.h"
#include "ZrHighDpi.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStyle>

namespace {
// Header data under this role, if not empty, replaces the display text in the column menu.
const int kMenuCaptionRole = Qt::UserRole + 2;
}

ZrHeaderView::ZrHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    connectMoveAndResize();
    connect(this, &QHeaderView::sortIndicatorChanged, this, &ZrHeaderView::checkSortIndicatorChanged);
    // The starting indicator is what checkSortIndicatorChanged compares the first change with.
    m_lastSortSection = sortIndicatorSection();
    m_lastSortOrder = sortIndicatorOrder();
    setMinimumSectionSize(ZrHighDpi::getDpiAdjustedWidth(16)
                          + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this));
    setTextElideMode(Qt::ElideRight);
}

ZrHeaderView::~ZrHeaderView()
{
    // One delete covers both kinds of menu: while an own menu lives it is also the current one,
    // because setContextMenu deletes it before taking another.
    delete m_currentMenu.data();
}

void ZrHeaderView::connectMoveAndResize()
{
    // Qt::UniqueConnection keeps a repeated call from doubling the slots, and with them
    // modified().
    connect(this, &QHeaderView::sectionMoved, this, &ZrHeaderView::checkSectionMoved, Qt::UniqueConnection);
    connect(this, &QHeaderView::sectionResized, this, &ZrHeaderView::checkSectionResized, Qt::UniqueConnection);
}

void ZrHeaderView::disconnectMoveAndResize()
{
    disconnect(this, &QHeaderView::sectionMoved, this, &ZrHeaderView::checkSectionMoved);
    disconnect(this, &QHeaderView::sectionResized, this, &ZrHeaderView::checkSectionResized);
}

QString ZrHeaderView::saveColumnState() const
{
    QList<ZrHeaderViewXml::Section> sections;
    for (int i = 0; i < count(); ++i) {
        ZrHeaderViewXml::Section section;
        section.logicalIndex = i;
        section.position = visualIndex(i);
        section.visible = !isSectionHidden(i);
        if (section.visible) {
            section.width = sectionSize(i);
        } else {
            // A hidden section reports size 0, so its width comes from the memory. A column hidden
            // at 120 is saved with 120, and one with no remembered width gets the default section
            // size.
            const int remembered = m_hiddenSectionWidths.value(i, 0);
            section.width = remembered != 0 ? remembered : defaultSectionSize();
        }
        sections.append(section);
    }
    return ZrHeaderViewXml::write(sections, sortIndicatorSection(), sortIndicatorOrder(),
                                  ZrHeaderViewXml::AttributeOrder::View);
}

void ZrHeaderView::loadColumnState(const QString &xml, bool restoreSorting)
{
    if (xml.isEmpty())
        return;
    // Read the whole text first, so that a bad one leaves the header as it was.
    const ZrHeaderViewXml::ParsedDocument document = ZrHeaderViewXml::parse(xml);

    // Every section starts visible at minimum size, so one that the text does not mention ends up
    // that way.
    for (int i = 0; i < count(); ++i) {
        QHeaderView::setSectionHidden(i, false);
        resizeSection(i, minimumSectionSize());
    }

    struct Entry
    {
        int logicalIndex;
        int position;
        int width;
        bool hidden;
    };
    // The map sorts by position, so sections are placed from the front and, with gapless
    // positions, a later move does not disturb an earlier one. If columns 0, 1, 2 want positions
    // 2, 0, 1, column 1 moves first (order 1, 0, 2), then column 2 (order 1, 2, 0), and column 0
    // is in place. Of two entries with the same position only the later is kept.
    QMap<int, Entry> byPosition;
    for (const ZrHeaderViewXml::ParsedSection &section : document.sections)
        byPosition.insert(section.position, {section.logicalIndex, section.position, section.width,
                                             section.visible != QLatin1String("true")});

    for (const Entry &entry : qAsConst(byPosition)) {
        // setChecked does not emit triggered, so updating the check mark does not run
        // setSectionVisible.
        if (QAction *action = m_sectionActions.value(entry.logicalIndex))
            action->setChecked(!entry.hidden);
        // The base version leaves the width memory alone. The saved width is stored below for a
        // hidden section, to be used when it is shown, and applied at once for a visible one.
        QHeaderView::setSectionHidden(entry.logicalIndex, entry.hidden);
        moveSection(visualIndex(entry.logicalIndex), entry.position);
        if (entry.hidden)
            m_hiddenSectionWidths.insert(entry.logicalIndex, entry.width);
        else
            resizeSection(entry.logicalIndex, entry.width);
    }

    if (restoreSorting && document.hasSortInfo) {
        if (document.sortOrder == sortIndicatorOrder()) {
            if (document.sortSection != sortIndicatorSection())
                setSortIndicator(document.sortSection, document.sortOrder);
        } else {
            setSortIndicator(document.sortSection, document.sortOrder);
        }
    }
}

QString ZrHeaderView::columnDefaults() const
{
    return m_columnDefaults;
}

void ZrHeaderView::setColumnDefault(const QString &xml)
{
    m_columnDefaults = xml;
}

void ZrHeaderView::saveColumnDefaults()
{
    m_columnDefaults = saveColumnState();
}

void ZrHeaderView::restoreColumnDefaults()
{
    loadColumnState(m_columnDefaults, true);
}

bool ZrHeaderView::canHideColumns() const
{
    return m_canHideColumns;
}

void ZrHeaderView::setCanHideColumns(bool canHide)
{
    m_canHideColumns = canHide;
}

// QHeaderView's function of this name is not virtual, so a call through a QHeaderView pointer
// bypasses the width memory.
void ZrHeaderView::setSectionHidden(int logicalIndex, bool hide)
{
    if (hide) {
        // Read before hiding, because the size is 0 afterwards.
        const int size = sectionSize(logicalIndex);
        m_hiddenSectionWidths.insert(logicalIndex, size > 0 ? size : minimumSectionSize());
    }
    QHeaderView::setSectionHidden(logicalIndex, hide);
    if (!hide) {
        // A section without a remembered width yields 0 here and is shown at minimum size.
        const int width = m_hiddenSectionWidths[logicalIndex];
        resizeSection(logicalIndex, width > 0 ? width : minimumSectionSize());
    }
}

void ZrHeaderView::setSectionDisabled(int logicalIndex, bool disabled)
{
    // Affects only menus built later; an existing own menu keeps its entry until
    // rebuildContextMenu.
    if (disabled)
        m_disabledSections.insert(logicalIndex);
    else
        m_disabledSections.remove(logicalIndex);
}

bool ZrHeaderView::isSectionDisabled(int logicalIndex) const
{
    return m_disabledSections.contains(logicalIndex);
}

void ZrHeaderView::removeSection(int logicalIndex)
{
    // Disabling keeps the column out of the next menu build, so that menu offers no way to show it
    // again.
    setSectionDisabled(logicalIndex, true);
    setSectionHidden(logicalIndex, true);
}

QMenu *ZrHeaderView::contextMenu()
{
    validateContextMenu();
    return m_currentMenu;
}

void ZrHeaderView::setContextMenu(QMenu *menu)
{
    // Passing null drops the current menu, and the next request builds an own one.
    delete m_ownMenu.data();
    m_currentMenu = menu;
}

void ZrHeaderView::validateContextMenu()
{
    if (m_currentMenu)
        return;
    m_ownMenu = new QMenu;
    buildContextMenu(m_ownMenu);
    m_currentMenu = m_ownMenu;
}

void ZrHeaderView::rebuildContextMenu()
{
    if (!m_ownMenu)
        return;
    // Clearing deletes the old actions, which turns the QPointers in m_sectionActions null.
    // loadColumnState can therefore skip them even if the build below returns early.
    m_ownMenu->clear();
    buildContextMenu(m_ownMenu);
}

void ZrHeaderView::buildContextMenu(QMenu *menu)
{
    // Without a model, or with column hiding off, the menu stays as it was passed in. An own menu
    // left empty this way is filled only by rebuildContextMenu.
    if (!menu || !model() || !m_canHideColumns)
        return;
    m_sectionActions.clear();
    if (!m_columnDefaults.isEmpty()) {
        QAction *restore = menu->addAction(tr("&Restore factory settings"));
        connect(restore, &QAction::triggered, this, &ZrHeaderView::restoreColumnDefaults);
    }
    menu->addSeparator();
    for (int c = 0; c < model()->columnCount(rootIndex()); ++c) {
        if (m_disabledSections.contains(c))
            continue;
        QString caption = model()->headerData(c, Qt::Horizontal, kMenuCaptionRole).toString();
        if (caption.isEmpty())
            caption = model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QAction *action = menu->addAction(caption);
        action->setCheckable(true);
        action->setChecked(!isSectionHidden(c));
        action->setData(c);
        m_sectionActions.insert(c, action);
        connect(action, &QAction::triggered, this, &ZrHeaderView::setSectionVisible);
    }
}

void ZrHeaderView::setSectionVisible(bool visible)
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const int logicalIndex = action->data().toInt();
    // The click has already switched the check mark. With 5 sections and 4 hidden, unchecking the
    // last one meets 4 >= 4, so the mark is set back and nothing is hidden.
    if (!action->isChecked() && hiddenSectionCount() >= count() - 1) {
        // The last visible column stays.
        action->setChecked(true);
    } else {
        // Hiding and showing resize the section, which would send modified() as well; with the
        // slots cut off, only the one at the end goes out.
        disconnectMoveAndResize();
        setSectionHidden(logicalIndex, !visible);
        emit hidden(logicalIndex, !visible);
        connectMoveAndResize();
    }
    emit modified();
}

void ZrHeaderView::checkSectionMoved(int, int oldVisualIndex, int newVisualIndex)
{
    if (oldVisualIndex != newVisualIndex)
        emit modified();
}

void ZrHeaderView::checkSectionResized(int, int oldSize, int newSize)
{
    if (oldSize != newSize)
        emit modified();
}

void ZrHeaderView::checkSortIndicatorChanged(int logicalIndex, Qt::SortOrder order)
{
    // A signal that repeats the known section and order is no change.
    if (logicalIndex == m_lastSortSection && order == m_lastSortOrder)
        return;
    m_lastSortSection = logicalIndex;
    m_lastSortOrder = order;
    emit modified();
}

void ZrHeaderView::enterEvent(QEvent *event)
{
    QHeaderView::enterEvent(event);
    emit entered();
}

void ZrHeaderView::contextMenuEvent(QContextMenuEvent *event)
{
    if (QMenu *menu = contextMenu())
        menu->popup(event->globalPos());
}

QSize ZrHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (textElideMode() != Qt::ElideNone)
        size.rwidth() += 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    return size;
}
