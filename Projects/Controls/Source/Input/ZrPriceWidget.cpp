/*
 * Joins a number field and a currency label in a row. Amounts set through setPrice are rounded
 * with the stored precision and step before they reach the field; reading and validity checks go
 * straight to the field.
 */
#include "ZrPriceWidget.h"

#include "ZrDoubleGroupLineEdit.h"
#include "ZrHBoxLayout.h"
#include "ZrLabel.h"

ZrPriceWidget::ZrPriceWidget(QWidget *parent)
    : ZrWidget(parent)
{
    setUp(new ZrDoubleGroupLineEdit(nullptr), new ZrLabel(nullptr));
}

ZrPriceWidget::ZrPriceWidget(ZrPrice price, QWidget *parent)
    : ZrWidget(parent)
{
    // The amount goes to the field without roundPrice, unlike in setPrice.
    setUp(new ZrDoubleGroupLineEdit(price.getPriceValue(), nullptr), new ZrLabel(price.getCurrency(), nullptr));
}

ZrPriceWidget::~ZrPriceWidget() = default;

// Runs once per object, from either constructor. The two widgets arrive without a parent and
// become children of this one through setLayout.
void ZrPriceWidget::setUp(ZrDoubleGroupLineEdit *edit, ZrLabel *currency)
{
    m_valueEdit = edit;
    m_currencyLabel = currency;
    m_layout = new ZrHBoxLayout();
    m_layout->addWidget(m_valueEdit, 0);
    m_layout->addWidget(m_currencyLabel, 0);
    setLayout(m_layout);
}

ZrPrice ZrPriceWidget::getPrice() const
{
    ZrPrice price;
    price.setPriceValue(m_valueEdit->getDouble());
    return price;
}

bool ZrPriceWidget::isInputValid() const
{
    return m_valueEdit->isContentValid();
}

void ZrPriceWidget::setPrice(ZrPrice price)
{
    // With the initial precision 2 and step 1, 9.996 is shown as 10.
    m_valueEdit->setDouble(ZrPrice::roundPrice(price.getPriceValue(), m_precision, m_roundingStep));
    m_currencyLabel->setText(price.getCurrency());
}

void ZrPriceWidget::setPrecision(int decimals, int step)
{
    m_valueEdit->setDigitsAfterDecimalPoint(decimals);
    // Kept alongside the field's own digits for the next setPrice; an amount already shown is not
    // put through roundPrice again here.
    m_precision = decimals;
    m_roundingStep = step;
}

void ZrPriceWidget::setMinPrice(const double &value)
{
    m_valueEdit->setMinValue(value);
}

void ZrPriceWidget::setMaxPrice(const double &value)
{
    m_valueEdit->setMaxValue(value);
}

void ZrPriceWidget::setMaxWidth(int width)
{
    m_valueEdit->setMaximumWidth(width);
}

void ZrPriceWidget::setMargin(int margin)
{
    m_layout->setContentsMargins(margin, margin, margin, margin);
}
