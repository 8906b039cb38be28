/*
 * Keeps the widget and a weak watch on it in one heap record. The setter fills both and the getter
 * answers from the watch alone, so a widget destroyed elsewhere reads as null.
 */
#include "ZrCustomParentForModalChilds.h"

#include <QPointer>
#include <QWidget>

struct ZrCustomParentForModalChilds::Record
{
    std::shared_ptr<QWidget> parent;
    // Watches the widget, which Qt may destroy while the shared pointer still holds it.
    QPointer<QWidget> alive;
};

ZrCustomParentForModalChilds::ZrCustomParentForModalChilds()
    : m_record(std::make_shared<Record>())
{
}

ZrCustomParentForModalChilds::ZrCustomParentForModalChilds(const ZrCustomParentForModalChilds &other) = default;

ZrCustomParentForModalChilds::~ZrCustomParentForModalChilds() = default;

void ZrCustomParentForModalChilds::setCustomParentForModalChilds(const std::shared_ptr<QWidget> &parent)
{
    m_record->parent = parent;
    // Set together with the owner; a null parent clears the watch too.
    m_record->alive = parent.get();
}

QWidget *ZrCustomParentForModalChilds::customParentForModalChilds() const
{
    return m_record->alive.data();
}
