/*
 * Links tabs to the caller's records. A record is known in two places: the list, filled by
 * addRegister() and insertRegister(), and the tab's data, set by attach(). Lookup by tab position
 * needs both. The records stay the caller's, and inserting, detaching and moving keep their
 * position numbers up to date.
 */
#include "ZrTabBar.h"

#include "ZrRegister.h"

#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace {

ZrRegister *registerOfTabData(const QVariant &data)
{
    // A tab without data yields null.
    return static_cast<ZrRegister *>(data.value<void *>());
}

} // namespace

ZrTabBar::ZrTabBar(QWidget *parent)
    : QTabBar(parent)
{
    connect(this, &QTabBar::tabMoved, this, &ZrTabBar::onTabMoved);
}

ZrTabBar::~ZrTabBar() = default;

void ZrTabBar::addRegister(ZrRegister &reg)
{
    m_registers.append(&reg);
}

void ZrTabBar::insertRegister(int index, ZrRegister &reg)
{
    // Makes room before the new record joins: inserting at 1 turns indexes 0, 1, 2 into 0, 2, 3.
    // The new record's own index and sortId are not set here, and its sortId must be valid
    // beforehand.
    for (ZrRegister *other : qAsConst(m_registers)) {
        if (other->index >= index)
            ++other->index;
        if (other->sortId >= reg.sortId)
            ++other->sortId;
    }
    // An index beyond the list is clamped, so 9 in a list of three appends.
    m_registers.insert(qBound(0, index, m_registers.size()), &reg);
}

void ZrTabBar::removeRegister(int index)
{
    // Searches by the stored index, not by the place a tab was dragged to.
    const auto found = std::find_if(m_registers.cbegin(), m_registers.cend(),
                                    [index](const ZrRegister *reg) { return reg->index == index; });
    if (found != m_registers.cend())
        detach(*found);
}

void ZrTabBar::detach(ZrRegister *reg)
{
    // An unknown record stops here, so detaching twice does not shift the others twice.
    if (!m_registers.removeOne(reg))
        return;
    // Closes the gap: after removing index 1 of 0, 1, 2 the rest are 0 and 1.
    for (ZrRegister *other : qAsConst(m_registers)) {
        if (other->index > reg->index)
            --other->index;
        if (other->sortId > reg->sortId)
            --other->sortId;
    }
}

void ZrTabBar::attach(int tabIndex, ZrRegister *reg)
{
    // Stored as void pointer, the form registerOfTabData() reads back.
    setTabData(tabIndex, QVariant::fromValue(static_cast<void *>(reg)));
}

ZrRegister *ZrTabBar::getRegisterById(int id) const
{
    for (ZrRegister *reg : m_registers) {
        if (reg->id == id)
            return reg;
    }
    return nullptr;
}

ZrRegister *ZrTabBar::getRegisterByIndex(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    ZrRegister *reg = registerOfTabData(tabData(index));
    // Only records still in the list count: a removed one may be gone.
    return m_registers.contains(reg) ? reg : nullptr;
}

int ZrTabBar::tabIndexOf(const ZrRegister *reg) const
{
    for (int i = 0; i < count(); ++i) {
        if (registerOfTabData(tabData(i)) == reg)
            return i;
    }
    return -1;
}

int ZrTabBar::largestSortId() const
{
    // Starting from 0 means an empty list, or records still at -1, give 0.
    int largest = 0;
    for (const ZrRegister *reg : m_registers)
        largest = std::max(largest, reg->sortId);
    return largest;
}

QList<ZrRegister *> ZrTabBar::registers() const
{
    return m_registers;
}

void ZrTabBar::setSortingEnable(bool enable)
{
    setMovable(enable);
    // The signal is sent on a real change only.
    if (enable != m_sortingEnabled) {
        m_sortingEnabled = enable;
        emit sortingStateChanged(enable);
    }
}

void ZrTabBar::setNonMoveableRegisters(const QList<int> &ids)
{
    m_nonMoveableRegisters = ids;
}

QList<int> ZrTabBar::nonMoveableRegisters() const
{
    return m_nonMoveableRegisters;
}

void ZrTabBar::setContextMenu(QMenu &menu)
{
    m_contextMenu = &menu;
}

void ZrTabBar::setActionActivateCallback(std::function<void(ZrRegister *)> callback)
{
    m_menuCallback = std::move(callback);
}

void ZrTabBar::setCustomContextMenuEnable(bool enable)
{
    // Dropping the old connection first keeps a repeated enable from opening the menu twice.
    disconnect(m_contextMenuConnection);
    if (enable) {
        setContextMenuPolicy(Qt::CustomContextMenu);
        m_contextMenuConnection =
            connect(this, &QWidget::customContextMenuRequested, this, &ZrTabBar::onCustomContextMenuRequested);
    } else {
        setContextMenuPolicy(Qt::NoContextMenu);
        setMouseTracking(false);
    }
    m_customContextMenuEnabled = enable;
}

void ZrTabBar::mousePressEvent(QMouseEvent *event)
{
    if (isMovable()) {
        event->accept();
        const ZrRegister *reg = getRegisterByIndex(tabAt(event->pos()));
        if (reg && !reg->moveable) {
            // The base class does not see this press, so a fixed tab is neither dragged nor
            // selected by it; the event goes on to the parent.
            event->ignore();
            return;
        }
    }
    QTabBar::mousePressEvent(event);
}

void ZrTabBar::onCustomContextMenuRequested(const QPoint &pos)
{
    // Runs before the menu opens, so it can prepare the entries; it gets null when no record is
    // under the pointer.
    if (m_menuCallback)
        m_menuCallback(getRegisterByIndex(tabAt(pos)));
    if (m_contextMenu)
        m_contextMenu->exec(mapToGlobal(pos));
}

void ZrTabBar::onTabMoved(int aFrom, int aTo)
{
    // Qt has moved the tab already: the dragged tab now stands at aTo.
    ZrRegister *moved = getRegisterByIndex(aTo);
    if (!moved)
        return;
    if (!moved->moveable) {
        // moveTab() emits tabMoved again. Still connected, a fixed tab moved from 0 to 2 would be
        // sent back and forth without end.
        disconnect(this, &QTabBar::tabMoved, this, &ZrTabBar::onTabMoved);
        moveTab(aTo, aFrom);
        connect(this, &QTabBar::tabMoved, this, &ZrTabBar::onTabMoved);
        return;
    }
    // The tabs in between shifted by one; every record of the range learns its position.
    for (int i = std::min(aFrom, aTo); i <= std::max(aFrom, aTo); ++i) {
        // A move from 0 to 2 updates positions 0, 1 and 2; the record's index is left as it was.
        if (ZrRegister *reg = getRegisterByIndex(i))
            reg->currentIndex = i;
    }
}
