/*
 * Edits a cell through a combo box: createEditor fills it from the entries, setEditorData selects
 * the entry matching the cell, and setModelData writes the chosen value back. The values sit in
 * the box under Qt::UserRole but in the model under Qt::EditRole.
 */
#include "ZrComboBoxDelegate.h"

#include "ZrComboBox.h"

ZrComboBoxDelegate::ZrComboBoxDelegate(const std::vector<ZrComboBoxDelegateData> &entries,
                                       QObject *parent)
    : ZrStyledItemDelegate(parent)
    , m_entries(entries)
{
}

ZrComboBoxDelegate::~ZrComboBoxDelegate() = default;

bool ZrComboBoxDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Names QStyledItemDelegate directly, so a filter in ZrStyledItemDelegate is passed over.
    return QStyledItemDelegate::eventFilter(object, event);
}

QWidget *ZrComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                          const QModelIndex &) const
{
    auto *box = new ZrComboBox(parent);
    for (const ZrComboBoxDelegateData &entry : m_entries)
        box->addItem(entry.icon, entry.text, entry.value);
    return box;
}

void ZrComboBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<ZrComboBox *>(editor);
    if (!box)
        return;
    // Compares the entries' values, not their visible texts; -1 means no entry matches.
    const int found = box->findData(index.data(Qt::EditRole), Qt::UserRole,
                                    Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found < 0)
        return;
    box->setCurrentIndex(found);
    box->showPopup();
}

void ZrComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    auto *box = qobject_cast<ZrComboBox *>(editor);
    if (!box)
        return;
    model->setData(index, box->currentData(Qt::UserRole), Qt::EditRole);
}
