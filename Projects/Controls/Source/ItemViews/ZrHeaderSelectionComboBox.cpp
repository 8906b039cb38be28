/*
 * Shows the horizontal header of a source model in a combo box through a chain of models: the
 * captions, an optional role filter, and a model that puts one entry in front. Each setSource call
 * replaces the whole chain, which hangs under one owner object. Index changes and caption resets
 * both end in keyColumnChanged, with the chosen row mapped back to a source column.
 */
#include "ZrHeaderSelectionComboBox.h"

#include "ZrHeaderCaptionItemModel.h"
#include "ZrPrependedAllItemModel.h"
#include "ZrRoleValueExistsFilterProxyModel.h"

#include <QComboBox>
#include <QHBoxLayout>

ZrHeaderSelectionComboBox::ZrHeaderSelectionComboBox(QWidget *parent)
    : QWidget(parent)
    , m_comboBox(new QComboBox(this))
{
    connect(m_comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ZrHeaderSelectionComboBox::updateKeyColumn);
    auto *layout = new QHBoxLayout(this);
    layout->setMargin(0);
    layout->addWidget(m_comboBox);
}

ZrHeaderSelectionComboBox::ZrHeaderSelectionComboBox(QAbstractItemModel *source, QWidget *parent)
    : ZrHeaderSelectionComboBox(parent)
{
    setSource(source);
}

ZrHeaderSelectionComboBox::ZrHeaderSelectionComboBox(int role, QAbstractItemModel *source, QWidget *parent)
    : ZrHeaderSelectionComboBox(parent)
{
    setSource(role, source);
}

ZrHeaderSelectionComboBox::~ZrHeaderSelectionComboBox()
{
    // The owner has no parent, so nothing else would free the chain.
    delete m_modelOwner;
}

void ZrHeaderSelectionComboBox::setSource(QAbstractItemModel *dataModel)
{
    makeModels(dataModel, nullptr);
}

void ZrHeaderSelectionComboBox::setSource(int role, QAbstractItemModel *source)
{
    makeModels(source, &role);
}

void ZrHeaderSelectionComboBox::makeModels(QAbstractItemModel *source, const int *role)
{
    QObject *old = m_modelOwner;
    m_modelOwner = new QObject;
    m_roleFilter = nullptr;
    auto *captions = new ZrHeaderCaptionItemModel(source, m_modelOwner);
    QAbstractItemModel *top = captions;
    if (role) {
        m_roleFilter = new ZrRoleValueExistsFilterProxyModel(*role, captions, m_modelOwner);
        top = m_roleFilter;
    }
    auto *all = new ZrPrependedAllItemModel(top, m_modelOwner);
    m_comboBox->setModel(all);
    connect(captions, &QAbstractItemModel::modelReset, this, &ZrHeaderSelectionComboBox::initializeCurrentIndex);
    // Deleted last, when the combo box already holds the new chain.
    delete old;
}

int ZrHeaderSelectionComboBox::keyColumn() const
{
    // Row 0 is the entry for all columns and -1 means no entry, so both give -1. Unfiltered, row 3
    // is column 2. If the filter keeps only columns 1 and 4, row 2 is filter row 1 and thus column
    // 4.
    const int row = m_comboBox->currentIndex();
    if (row <= 0)
        return -1;
    if (!m_roleFilter)
        return row - 1;
    // The source column of the chosen entry, not its place among the listed ones.
    return m_roleFilter->mapToSource(m_roleFilter->index(row - 1, 0)).row();
}

int ZrHeaderSelectionComboBox::currentIndex() const
{
    return m_comboBox->currentIndex();
}

void ZrHeaderSelectionComboBox::setCurrentIndex(int index)
{
    m_comboBox->setCurrentIndex(index);
}

QAbstractItemModel *ZrHeaderSelectionComboBox::model() const
{
    return m_comboBox->model();
}

void ZrHeaderSelectionComboBox::updateKeyColumn()
{
    emit keyColumnChanged(keyColumn());
}

void ZrHeaderSelectionComboBox::initializeCurrentIndex()
{
    m_comboBox->setCurrentIndex(0);
    // Called directly because setCurrentIndex(0) signals nothing when row 0 is already current.
    updateKeyColumn();
}
