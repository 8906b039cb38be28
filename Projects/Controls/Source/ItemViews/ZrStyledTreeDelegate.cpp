/*
 * Passes the parent on; painting stays with the base delegate.
 */
#include "ZrStyledTreeDelegate.h"

ZrStyledTreeDelegate::ZrStyledTreeDelegate(QObject *parent)
    : ZrStyledItemDelegate(parent)
{
}

ZrStyledTreeDelegate::~ZrStyledTreeDelegate() = default;
