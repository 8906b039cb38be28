#pragma once

#include "ZrControlsExport.h"

#include <QObject>
#include <QVariant>

class QComboBox;

// The current item's data of a combo box as a notifying property "item".
class ZRCONTROLS_EXPORT ZrComboBoxCurrentItemPropertyExtension : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant item READ item WRITE setItem NOTIFY itemChanged)

public:
    ZrComboBoxCurrentItemPropertyExtension(QComboBox *comboBox, QObject *parent);
    ZrComboBoxCurrentItemPropertyExtension(QComboBox *comboBox, Qt::ItemDataRole role, QObject *parent);
    ~ZrComboBoxCurrentItemPropertyExtension() override;

    QVariant item() const;
    // Selects the first item whose data matches exactly, else no item.
    void setItem(const QVariant &item);

signals:
    void itemChanged();

private:
    QComboBox *m_comboBox;
    int m_role = Qt::UserRole;
};
