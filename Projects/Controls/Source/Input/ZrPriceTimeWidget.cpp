/*
 * Shows a ZrPriceTime as a price field with a unit label behind it. The stored m_priceTime
 * supplies the unit, which decides the field's decimals and the label's text, while the amount is
 * read back from the field. Setting a price updates the field at once, but the label text is built
 * in retranslateUi alone.
 */
#include "ZrPriceTimeWidget.h"

#include "ZrHBoxLayout.h"
#include "ZrLabel.h"
#include "ZrPriceWidget.h"

#include <QSpacerItem>

ZrPriceTimeWidget::ZrPriceTimeWidget(QWidget *parent)
    : ZrWidget(parent)
    , m_unitLabel(new ZrLabel(nullptr))
    , m_priceWidget(new ZrPriceWidget(nullptr))
    , m_layout(new ZrHBoxLayout())
{
    m_layout->setSpacing(0);
    m_priceWidget->setMargin(0);
    m_layout->addWidget(m_priceWidget);
    m_layout->addWidget(m_unitLabel);
    // The expanding spacer takes the spare width, so the label stays next to the field.
    m_layout->addItem(new QSpacerItem(-1, -1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The field and the label were created without a parent; setting the layout makes them
    // children of this widget, which then deletes them.
    setLayout(m_layout);
}

ZrPriceTimeWidget::ZrPriceTimeWidget(ZrPriceTime priceTime, QWidget *parent)
    : ZrPriceTimeWidget(parent)
{
    setPriceTime(std::move(priceTime));
}

ZrPriceTimeWidget::~ZrPriceTimeWidget() = default;

void ZrPriceTimeWidget::setPriceTime(ZrPriceTime priceTime)
{
    m_priceTime = std::move(priceTime);
    // Has to come before setPrice, which rounds with the precision in force: at the initial two
    // decimals, 0.0125 per Minute would show as 0.01.
    m_priceWidget->setPrecision(getDigitsForTimeUnit(m_priceTime.getTimeUnit()), 1);
    ZrPrice price;
    price.setPriceValue(m_priceTime.getPriceValue());
    price.setCurrency(m_priceTime.getCurrency());
    m_priceWidget->setPrice(price);
}

ZrPriceTime ZrPriceTimeWidget::getPriceTime() const
{
    ZrPriceTime priceTime;
    // Typing does not update m_priceTime, so the amount comes from the field.
    priceTime.setPriceValue(m_priceWidget->getPrice().getPriceValue());
    return priceTime;
}

bool ZrPriceTimeWidget::isInputValid()
{
    return m_priceWidget->isInputValid();
}

void ZrPriceTimeWidget::setMinPrice(double value)
{
    m_priceWidget->setMinPrice(value);
}

void ZrPriceTimeWidget::setMaxPrice(double value)
{
    m_priceWidget->setMaxPrice(value);
}

void ZrPriceTimeWidget::setMargin(int margin)
{
    m_layout->setContentsMargins(margin, margin, margin, margin);
}

void ZrPriceTimeWidget::setShortText(bool shortText)
{
    m_shortText = shortText;
}

void ZrPriceTimeWidget::retranslateUi()
{
    ZrWidget::retranslateUi();
    m_unitLabel->setText(QStringLiteral(" / %1").arg(getNameForTimeUnit(m_priceTime.getTimeUnit(), m_shortText)));
}

int ZrPriceTimeWidget::getDigitsForTimeUnit(ZrTimeUnit unit)
{
    // Shorter units carry smaller amounts and need more decimals: 10 per Hour is 0.0027777778 per
    // Second, which two decimals would turn into 0.
    switch (unit) {
    case ZrTimeUnit::Hour:
        return 2;
    case ZrTimeUnit::Minute:
    case ZrTimeUnit::IndustryMinute:
        return 6;
    default:
        return 10;
    }
}

QString ZrPriceTimeWidget::getNameForTimeUnit(ZrTimeUnit unit, bool shortText)
{
    // The names are translated at the time of the call, so a language change needs a new call;
    // Second is handled by the default branch.
    switch (unit) {
    case ZrTimeUnit::IndustryMinute:
        return shortText ? tr("imin") : tr("Industry minute");
    case ZrTimeUnit::Minute:
        return shortText ? tr("min") : tr("Minute");
    case ZrTimeUnit::Hour:
        return shortText ? tr("h") : tr("Hour");
    default:
        return shortText ? tr("s") : tr("Second");
    }
}
