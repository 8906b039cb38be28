/*
 * Presents a combo box's current item as a value, read and set through one data role. Changes of
 * the current index are passed on through itemChanged.
 */
#include "ZrComboBoxCurrentItemPropertyExtension.h"

#include <QComboBox>

ZrComboBoxCurrentItemPropertyExtension::ZrComboBoxCurrentItemPropertyExtension(QComboBox *comboBox, QObject *parent)
    : ZrComboBoxCurrentItemPropertyExtension(comboBox, Qt::UserRole, parent)
{
}

ZrComboBoxCurrentItemPropertyExtension::ZrComboBoxCurrentItemPropertyExtension(QComboBox *comboBox,
                                                                               Qt::ItemDataRole role, QObject *parent)
    : QObject(parent)
    , m_comboBox(comboBox)
    , m_role(role)
{
    connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZrComboBoxCurrentItemPropertyExtension::itemChanged);
}

ZrComboBoxCurrentItemPropertyExtension::~ZrComboBoxCurrentItemPropertyExtension() = default;

QVariant ZrComboBoxCurrentItemPropertyExtension::item() const
{
    return m_comboBox->currentData(m_role);
}

void ZrComboBoxCurrentItemPropertyExtension::setItem(const QVariant &item)
{
    // The first match wins among duplicates. A value that is not found gives index -1, which
    // clears the selection.
    m_comboBox->setCurrentIndex(m_comboBox->findData(item, m_role, Qt::MatchExactly | Qt::MatchCaseSensitive));
}
