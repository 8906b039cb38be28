/*
 * Passes load, save and retranslation down a tree of nested filter areas, and keeps added widgets
 * above an expanding spacer. Each call goes to the nearest areas below, which pass it on to their
 * own, so a concrete area handles just its own widgets. Two helpers fill time frame edits from a
 * range, or clear them when the range is not set.
 */
#include "ZrFilterEditorArea.h"

#include "ZrFormatHelpers.h"
#include "ZrIntegerTimeFrameEdit.h"
#include "ZrTimeFrameEdit.h"

#include <QLayout>
#include <QSpacerItem>

#include <functional>

ZrFilterEditorArea::ZrFilterEditorArea(QWidget *parent)
    : ZrGroupBox(parent)
    , m_spacer(new QSpacerItem(0, -1, QSizePolicy::Preferred, QSizePolicy::Expanding))
{
}

ZrFilterEditorArea::~ZrFilterEditorArea()
{
    // A layout deletes the items it still holds, so the spacer is taken out before it is deleted
    // here.
    if (layout())
        layout()->removeItem(m_spacer);
    delete m_spacer;
}

void ZrFilterEditorArea::addWidget(QWidget *widget)
{
    QLayout *box = layout();
    // Without a layout the widget is not added anywhere.
    if (!box)
        return;
    box->removeItem(m_spacer);
    box->addWidget(widget);
    box->addItem(m_spacer);
}

void ZrFilterEditorArea::load(const ZrAbstractGridFilter *filter)
{
    // An override that does not call this base version cuts the areas nested in it off from the
    // call; the same holds for save.
    for (ZrFilterEditorArea *area : findDirectChilds())
        area->load(filter);
}

void ZrFilterEditorArea::save(ZrAbstractGridFilter *filter) const
{
    for (ZrFilterEditorArea *area : findDirectChilds())
        area->save(filter);
}

void ZrFilterEditorArea::retranslateUi()
{
    for (ZrFilterEditorArea *area : findDirectChilds())
        area->retranslateUi();
}

QList<ZrFilterEditorArea *> ZrFilterEditorArea::findDirectChilds() const
{
    // Depth first; an area's own subtree belongs to that area.
    QList<ZrFilterEditorArea *> found;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const QObject *)> walk = [&](const QObject *object) {
        for (QObject *child : object->children()) {
            if (auto *area = qobject_cast<ZrFilterEditorArea *>(child))
                found << area;
            else
                walk(child);
        }
    };
    walk(this);
    return found;
}

void ZrFilterEditorArea::laodIntFrame(QPair<int, int> range, ZrIntegerTimeFrameEdit *edit, ZrTimeMode mode)
{
    // One negative bound is enough: (-1, 3600) clears the edit, while (0, 0) is a valid range.
    if (range.first < 0 || range.second < 0) {
        edit->clear();
        return;
    }
    const double from = FromSeconds(range.first, mode, 8, 5);
    const double to = FromSeconds(range.second, mode, 8, 5);
    edit->setValues(from, to, mode);
    edit->setChecked(true);
}

void ZrFilterEditorArea::loadTimeFrameData(const QPair<QDateTime, QDateTime> &range, ZrTimeFrameEdit *edit)
{
    // Cleared only when both ends are null; a range open on one side is loaded with its null end.
    if (range.first.isNull() && range.second.isNull()) {
        edit->clear();
        return;
    }
    edit->setDateTime(ZrTimeFrameEdit::TimeFrameFrom, range.first);
    edit->setDateTime(ZrTimeFrameEdit::TimeFrameTo, range.second);
    edit->setChecked(true);
}
