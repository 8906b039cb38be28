/*
 * Turns each key column change of the combo box into a list of ints, read under one role from the
 * combo box's own model. The list goes first to the optional callback and then out through
 * attributesChanged. Construction sends nothing, so a listener that needs a first list must have
 * initalitzeAttributes called.
 */
#include "ZrHeaderSelectionComboBoxAttributesChangedExtension.h"

#include "ZrHeaderSelectionComboBox.h"

#include <QAbstractItemModel>

ZrHeaderSelectionComboBoxAttributesChangedExtension::ZrHeaderSelectionComboBoxAttributesChangedExtension(
    int role, ZrHeaderSelectionComboBox *comboBox, Forward forward, QObject *parent)
    : QObject(parent)
    , m_attributeRole(role)
    , m_comboBox(comboBox)
    , m_forward(std::move(forward))
{
    connect(comboBox, &ZrHeaderSelectionComboBox::keyColumnChanged, this,
            &ZrHeaderSelectionComboBoxAttributesChangedExtension::gatherAttributesAndForward);
}

ZrHeaderSelectionComboBoxAttributesChangedExtension::ZrHeaderSelectionComboBoxAttributesChangedExtension(
    int role, ZrHeaderSelectionComboBox *comboBox, QObject *parent)
    : ZrHeaderSelectionComboBoxAttributesChangedExtension(role, comboBox, Forward(), parent)
{
}

void ZrHeaderSelectionComboBoxAttributesChangedExtension::initalitzeAttributes()
{
    gatherAttributesAndForward(m_comboBox->keyColumn());
}

void ZrHeaderSelectionComboBoxAttributesChangedExtension::gatherAttributesAndForward(int keyColumn)
{
    const QAbstractItemModel *model = m_comboBox->model();
    QList<int> attributes;
    if (keyColumn < 0) {
        // Row 0 stands for all columns and is left out: four rows give the values of rows 1 to 3.
        // A value that does not convert to int counts as 0.
        for (int row = 1; row < model->rowCount(); ++row)
            attributes.append(model->index(row, 0).data(m_attributeRole).toInt());
    } else {
        // The chosen entry: with a role filter its row is not the key column plus one.
        const int row = m_comboBox->currentIndex() > 0 ? m_comboBox->currentIndex() : keyColumn + 1;
        attributes.append(model->index(row, 0).data(m_attributeRole).toInt());
    }
    // The shorter constructor passes an empty function, and calling that would throw.
    if (m_forward)
        m_forward(attributes);
    emit attributesChanged(attributes);
}
