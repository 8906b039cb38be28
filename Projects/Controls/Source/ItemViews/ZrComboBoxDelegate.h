#pragma once

#include "ZrControlsExport.h"
#include "ZrStyledItemDelegate.h"

#include <QIcon>
#include <QString>
#include <QVariant>

#include <vector>

// Edits a cell with a combo box of fixed entries; each entry carries the value written to the
// model under Qt::EditRole. Opening the editor on a value of an entry selects it and opens the
// list at once; any other value leaves the box on its first entry.
class ZRCONTROLS_EXPORT ZrComboBoxDelegate : public ZrStyledItemDelegate
{
    Q_OBJECT
public:
    struct ZrComboBoxDelegateData
    {
        QIcon icon;
        QString text;
        QVariant value;
    };

    ZrComboBoxDelegate(const std::vector<ZrComboBoxDelegateData> &entries, QObject *parent);
    ~ZrComboBoxDelegate() override;

    bool eventFilter(QObject *object, QEvent *event) override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    // Only a ZrComboBox editor is served; other editors are left alone.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    const std::vector<ZrComboBoxDelegateData> m_entries;
};
