/*
 * Keeps no text of its own: reads go straight to the combo box, and both typing and a change of
 * index end in the one signal currentTextChanged.
 */
#include "ZrComboBoxCurrentTextPropertyExtension.h"

#include <QComboBox>

ZrComboBoxCurrentTextPropertyExtension::ZrComboBoxCurrentTextPropertyExtension(QComboBox *comboBox, QObject *parent)
    : QObject(parent)
    , m_comboBox(comboBox)
{
    connect(comboBox, &QComboBox::editTextChanged, this, &ZrComboBoxCurrentTextPropertyExtension::currentTextChanged);
    // For index -1, no selection, itemText is empty, so an empty text is announced.
    connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { emit currentTextChanged(m_comboBox->itemText(index)); });
}

ZrComboBoxCurrentTextPropertyExtension::~ZrComboBoxCurrentTextPropertyExtension() = default;

QString ZrComboBoxCurrentTextPropertyExtension::currentText() const
{
    return m_comboBox->currentText();
}

void ZrComboBoxCurrentTextPropertyExtension::setCurrentText(const QString &text)
{
    const int index = m_comboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findText gives -1 when no item matches exactly.
    if (index >= 0)
        m_comboBox->setCurrentIndex(index);
    else
        m_comboBox->setEditText(text);
}
