/*
 * Makes the labels of vertical tab bars read horizontally by changing two steps of the base style:
 * the label is drawn as if the tab were at the top, and the measured tab size has its sides
 * swapped to fit.
 */
#include "ZrHorizontalTabBarStyle.h"

#include <QStyleOptionTab>

ZrHorizontalTabBarStyle::ZrHorizontalTabBarStyle(QObject *parent)
    : QProxyStyle()
{
    // QProxyStyle's constructors take a base style, not a parent, so the owner is set here.
    setParent(parent);
}

ZrHorizontalTabBarStyle::~ZrHorizontalTabBarStyle() = default;

void ZrHorizontalTabBarStyle::drawControl(ControlElement element, const QStyleOption *option,
                                          QPainter *painter, const QWidget *widget) const
{
    if (element == CE_TabBarTabLabel) {
        if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
            QStyleOptionTab horizontal(*tab);
            horizontal.shape = QTabBar::RoundedNorth;
            QProxyStyle::drawControl(element, &horizontal, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize ZrHorizontalTabBarStyle::sizeFromContents(ContentsType type, const QStyleOption *option,
                                                const QSize &size, const QWidget *widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    // A side tab measured as 24 x 80 becomes 80 x 24, wide enough for horizontal text.
    if (type == CT_TabBarTab)
        result.transpose();
    return result;
}
