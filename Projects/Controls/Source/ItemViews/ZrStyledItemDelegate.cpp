/*
 * Paints an item cell as up to two side-by-side parts: a left strip with check mark, decoration
 * and additional icons, and the text to its right. Cells with none of these are drawn by the style
 * in a single call. The widths of the left parts are summed first, because the text rectangle, the
 * strip's background and the icon positions all depend on them. Focus frame and grid go on last,
 * over the finished cell. The helpers at the top fetch the icons and tell the style which edges
 * each part has.
 */
#include "ZrStyledItemDelegate.h"

#include "ZrDelegates.h"
#include "ZrHighDpi.h"
#include "ZrIconMetaTypes.h"

#include <QApplication>
#include <QPainter>
#include <QTreeView>

namespace {

const int kAdditionalIconsRole = Qt::UserRole + 23;

QPixmap iconPixmap(const QIcon &icon)
{
    // An icon may yield a smaller pixmap than asked for, so paint measures the pixmap and does not
    // assume this size.
    const int size = ZrHighDpi::getDpiAdjustedWidth(16);
    return icon.pixmap(size, size);
}

QList<ZrIcon> additionalIcons(const QModelIndex &index)
{
    const QVariant value = index.data(kAdditionalIconsRole);
    // A missing value or one of another type counts as no icons, which lets paint take its short
    // path.
    if (!value.isValid() || !value.canConvert<QList<ZrIcon>>())
        return {};
    return value.value<QList<ZrIcon>>();
}

// The left strip can hold the start of a row but not its end, since the text part follows it:
// OnlyOne becomes Beginning and End becomes Middle. Without this, a style that rounds or closes
// selection edges would do so inside the cell.
QStyleOptionViewItem::ViewItemPosition leftPosition(QStyleOptionViewItem::ViewItemPosition position)
{
    switch (position) {
    case QStyleOptionViewItem::Beginning:
    case QStyleOptionViewItem::OnlyOne:
        return QStyleOptionViewItem::Beginning;
    case QStyleOptionViewItem::End:
        return QStyleOptionViewItem::Middle;
    default:
        return position;
    }
}

// The counterpart for the text part, which can hold the end of a row but not its start: OnlyOne
// becomes End and Beginning becomes Middle.
QStyleOptionViewItem::ViewItemPosition rightPosition(QStyleOptionViewItem::ViewItemPosition position)
{
    switch (position) {
    case QStyleOptionViewItem::Beginning:
        return QStyleOptionViewItem::Middle;
    case QStyleOptionViewItem::OnlyOne:
    case QStyleOptionViewItem::End:
        return QStyleOptionViewItem::End;
    default:
        return position;
    }
}

} // namespace

ZrStyledItemDelegate::ZrStyledItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_styleView(new QTreeView)
{
    ZrRegisterIconMetaTypes();
}

ZrStyledItemDelegate::~ZrStyledItemDelegate() = default;

bool ZrStyledItemDelegate::setShowGrid(bool show)
{
    if (m_showGrid == show)
        return false;
    m_showGrid = show;
    return true;
}

bool ZrStyledItemDelegate::getShowGrid() const
{
    return m_showGrid;
}

// Does nothing here; subclasses with translated text can override it.
void ZrStyledItemDelegate::retranslateUi()
{
}

QSize ZrStyledItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return ZrDelegates::CalcSizeHint(option, index, QStyledItemDelegate::sizeHint(option, index));
}

void ZrStyledItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!painter || !index.isValid())
        return;
    const int flags = int(index.flags());
    QStyleOptionViewItem opt = option;
    if (flags & ItemIsShownDisabled)
        opt.state &= ~QStyle::State_Enabled;
    // Keeps the bottom pixel row free for the grid line: a cell ending at 19 has its content end
    // at 18. The caller's option keeps the full rectangle for DrawGrid.
    if (m_showGrid)
        opt.rect.setBottom(opt.rect.bottom() - 1);
    initStyleOption(&opt, index);

    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    QWidget *styleWidget = m_styleView.get();

    const bool focus = opt.state.testFlag(QStyle::State_HasFocus);
    const bool check = opt.features.testFlag(QStyleOptionViewItem::HasCheckIndicator);
    const bool radio = check && (flags & ItemIsCheckableRadio);
    const bool decoration = opt.features.testFlag(QStyleOptionViewItem::HasDecoration);
    const QList<ZrIcon> icons = additionalIcons(index);

    if (!check && !decoration && icons.isEmpty()) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, styleWidget);
    } else {
        const int hMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, widget) + 1;
        const int vMargin = style->pixelMetric(QStyle::PM_FocusFrameVMargin, &opt, widget) + 1;
        const QRect checkRect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
        const int checkWidth = check ? checkRect.width() + 2 * hMargin : 0;
        QPixmap decorationPixmap;
        if (decoration)
            decorationPixmap = iconPixmap(opt.icon);
        const int decorationWidth = decoration ? decorationPixmap.width() + 2 * hMargin : 0;
        QList<QPixmap> iconPixmaps;
        int iconsWidth = 0;
        for (const ZrIcon &icon : icons) {
            iconPixmaps.append(iconPixmap(icon));
            iconsWidth += iconPixmaps.last().width() + 2 * hMargin;
        }
        // Each part is its own width plus a margin on both sides. With a margin of 3 and parts 16
        // wide, a check mark, a decoration and two icons give 22 + 22 + 44 = 88.
        const int total = checkWidth + decorationWidth + iconsWidth;
        const auto left = leftPosition(opt.viewItemPosition);
        const auto right = rightPosition(opt.viewItemPosition);

        QStyleOptionViewItem textOpt = opt;
        textOpt.rect.setLeft(textOpt.rect.left() + total);
        // The text starts after the strip, so the style must not reserve room for the check mark
        // and decoration a second time.
        textOpt.features &= ~(QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration);
        textOpt.viewItemPosition = right;
        textOpt.icon = QIcon();
        style->drawControl(QStyle::CE_ItemViewItem, &textOpt, painter, styleWidget);

        QStyleOptionViewItem panelOpt = opt;
        // In a column narrower than the strip, say 50 against 88, the background stops at the
        // cell's width and does not run into the next cell.
        panelOpt.rect.setWidth(std::min(total, option.rect.width()));
        panelOpt.viewItemPosition = left;
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panelOpt, painter, styleWidget);

        if (check) {
            QStyleOptionViewItem checkOpt = opt;
            // Old check states are removed so that exactly one is set below. Focus is removed
            // because one frame is drawn around the whole cell at the end.
            checkOpt.state &= ~(QStyle::State_Off | QStyle::State_NoChange | QStyle::State_On | QStyle::State_HasFocus);
            checkOpt.viewItemPosition = left;
            checkOpt.styleObject = nullptr;
            checkOpt.rect = checkRect;
            switch (opt.checkState) {
            case Qt::Unchecked:
                checkOpt.state |= QStyle::State_Off;
                break;
            case Qt::PartiallyChecked:
                checkOpt.state |= QStyle::State_NoChange;
                break;
            case Qt::Checked:
                checkOpt.state |= QStyle::State_On;
                break;
            }
            // Styles draw the indicators from a button option only.
            QStyleOptionButton button;
            button.QStyleOption::operator=(checkOpt);
            style->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &button,
                                 painter, styleWidget);
        }
        if (decoration) {
            QRect rect = opt.rect;
            // Alignment 0 places the pixmap at the rectangle's top left, so the margins are
            // applied by moving the rectangle.
            rect.setLeft(rect.left() + checkWidth + hMargin);
            rect.setTop(rect.top() + vMargin);
            style->drawItemPixmap(painter, rect, 0, decorationPixmap);
        }
        if (!iconPixmaps.isEmpty()) {
            QRect rect = opt.rect;
            rect.setLeft(rect.left() + checkWidth + decorationWidth);
            rect.setTop(rect.top() + vMargin);
            for (const QPixmap &pixmap : qAsConst(iconPixmaps)) {
                // setLeft keeps the right edge, so the rectangle shrinks with each icon and those
                // beyond the cell are skipped. In a cell starting at 0, with 44 taken, a margin of
                // 3 and icons 16 wide, the first is drawn at 47 and the second at 69.
                rect.setLeft(rect.left() + hMargin);
                if (rect.width() > 0) {
                    style->drawItemPixmap(painter, rect, 0, pixmap);
                    rect.setLeft(rect.left() + pixmap.width() + hMargin);
                }
            }
        }
    }
    if (focus)
        ZrDelegates::DrawFocusRect(*painter, opt, *style, widget);
    if (m_showGrid)
        ZrDelegates::DrawGrid(*painter, option, index);
}
