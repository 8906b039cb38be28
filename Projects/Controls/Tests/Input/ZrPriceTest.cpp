/*
 * Checks price rounding, conversion between time units and the widgets that show and read prices.
 * A price holds a value and a currency, and the timed price adds a unit; a widget takes such an
 * object, formats the rounded value into its number field and puts currency and unit into labels.
 * Reading back gives a new object with the amount alone, so a caller has to keep currency and unit
 * itself. The widget tests run under a fixed US locale, and the fixture restores the previous one
 * afterwards.
 */
#include "ZrControlsTestSupport.h"
#include "ZrDoubleGroupLineEdit.h"
#include "ZrLabel.h"
#include "ZrPriceSpinBox.h"
#include "ZrPriceTime.h"
#include "ZrPriceTimeWidget.h"
#include "ZrPriceWidget.h"

#include <QLocale>
#include <QTest>

#include <cmath>

namespace {

class PriceWidgetTest : public ZrWidgetTest
{
protected:
    // Pins the decimal point and comma grouping that the expected texts contain; the old default
    // is saved first, as it would be lost otherwise.
    void SetUp() override
    {
        m_previous = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        QLocale::setDefault(m_previous);
        ZrWidgetTest::TearDown();
    }

    // Collects label texts from the whole subtree, hidden labels included, so comparing the full
    // list also catches a surplus label.
    static QStringList labels(QWidget &widget)
    {
        QStringList texts;
        for (const ZrLabel *label : widget.findChildren<ZrLabel *>())
            texts << label->text();
        return texts;
    }

    QLocale m_previous;
};

ZrPriceTime priceTime(double value, ZrTimeUnit unit, const QString &currency = QString())
{
    ZrPriceTime price;
    price.setPriceValue(value);
    price.setTimeUnit(unit);
    price.setCurrency(currency);
    return price;
}

} // namespace

TEST(ZrPrice, RoundPrice)
{
    struct Case {
        double value;
        int decimals;
        // Rounding goes to multiples of this many units of the last decimal: 2.33 with 2 decimals
        // and step 5 is 233 / 5 = 46.6, then 47 * 5 = 235, giving 2.35. Halves go away from zero,
        // so -0.125 becomes -0.13. A step of 0 or negative decimals give 0.
        int step;
        double expected;
    };
    // 2^40 is beyond 32-bit integers even before it is scaled by 100, so a 32-bit intermediate
    // would fail these rows.
    const double big = std::ldexp(1.0, 40);
    const Case cases[] = {
        {2.345, 2, 1, 2.35},
        {2.33, 2, 5, 2.35},
        {-1.005, 0, 1, -1},
        {0.125, 2, 1, 0.13},
        {-0.125, 2, 1, -0.13},
        {2.345, -1, 1, 0},
        {2.345, 2, 0, 0},
        {1.0, 10, 1, 1.0},
        {0.3, 10, 1, 0.3},
        {big, 2, 1, big},
        {-big - 0.25, 1, 1, -big - 0.3},
        // Past 2^53 after scaling there is no fraction left: the amount comes back.
        {1e300, 10, 1, 1e300},
        {-1e17, 2, 1, -1e17},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ZrPrice::roundPrice(c.value, c.decimals, c.step), c.expected)
            << c.value << " " << c.decimals << " " << c.step;
}

TEST(ZrPrice, ValuesAndUnitConversion)
{
    ZrPriceTime wage = priceTime(60, ZrTimeUnit::Hour, "EUR");
    ZrPriceTime copy = wage;
    EXPECT_EQ(copy.getCurrency(), "EUR");
    EXPECT_EQ(copy.getTimeUnit(), ZrTimeUnit::Hour);
    EXPECT_DOUBLE_EQ(wage.getPriceForUnit(ZrTimeUnit::Minute, 2), 1);
    // An industry minute is 36 seconds, a hundredth of an hour: 60 * 36 / 3600 = 0.6. Per second
    // the exact price is 0.01666..., rounded to 0.02 with two decimals; negative decimals return
    // it unrounded.
    EXPECT_DOUBLE_EQ(wage.getPriceForUnit(ZrTimeUnit::IndustryMinute, 2), 0.6);
    EXPECT_DOUBLE_EQ(wage.getPriceForUnit(ZrTimeUnit::Hour, 2), 60);
    EXPECT_DOUBLE_EQ(wage.getPriceForUnit(ZrTimeUnit::Second, 2), 0.02);
    EXPECT_DOUBLE_EQ(wage.getPriceForUnit(ZrTimeUnit::Second, -1), 60.0 / 3600);

    const ZrPriceTime defaults;
    EXPECT_EQ(defaults.getPriceValue(), 0);
    EXPECT_TRUE(defaults.getCurrency().isNull());
    EXPECT_EQ(defaults.getTimeUnit(), ZrTimeUnit::Second);
    EXPECT_EQ(int(ZrTimeUnit::IndustryMinute), 36);
}

TEST_F(PriceWidgetTest, HourlyWageShowsTwoDecimalsCurrencyAndUnit)
{
    ZrPriceTimeWidget widget(priceTime(45.5, ZrTimeUnit::Hour, "EUR"), nullptr);
    auto *field = widget.findChild<ZrDoubleGroupLineEdit *>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "45.50");
    widget.retranslateUi();
    EXPECT_TRUE(labels(widget).contains("EUR"));
    EXPECT_TRUE(labels(widget).contains(" / Hour"));
    // Changing the flag alone leaves the labels as they are; the short form appears with the next
    // retranslateUi().
    widget.setShortText(true);
    EXPECT_TRUE(labels(widget).contains(" / Hour"));
    widget.retranslateUi();
    EXPECT_TRUE(labels(widget).contains(" / h"));
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    grab(widget, "ZrPriceTimeWidget");
    useDoubleDpi();
    grab(widget, "ZrPriceTimeWidget-dpi2");

    // A price per second above 0.21 passes 2^31 at ten decimals.
    widget.setPriceTime(priceTime(0.75, ZrTimeUnit::Second));
    EXPECT_EQ(field->text(), "0.7500000000");
    EXPECT_DOUBLE_EQ(widget.getPriceTime().getPriceValue(), 0.75);
}

TEST_F(PriceWidgetTest, TypedAmountComesBackWithoutUnitOrCurrency)
{
    ZrPriceTimeWidget widget;
    widget.setPriceTime(priceTime(12, ZrTimeUnit::Minute, "EUR"));
    auto *field = widget.findChild<ZrDoubleGroupLineEdit *>();
    // The typed digits would otherwise be added to the 12 already shown.
    field->clear();
    QTest::keyClicks(field, "50");
    EXPECT_TRUE(widget.isInputValid());
    const ZrPriceTime typed = widget.getPriceTime();
    EXPECT_DOUBLE_EQ(typed.getPriceValue(), 50);
    EXPECT_TRUE(typed.getCurrency().isEmpty());
    EXPECT_EQ(typed.getTimeUnit(), ZrTimeUnit::Second);

    // Only positive amounts: 0 shows an empty field.
    widget.setPriceTime(priceTime(0, ZrTimeUnit::Hour));
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(widget.getPriceTime().getPriceValue(), 0);
}

TEST_F(PriceWidgetTest, PriceWidgetRoundsWithItsPrecision)
{
    ZrPrice start;
    start.setPriceValue(3.14159);
    start.setCurrency("CHF");
    ZrPriceWidget widget(start, nullptr);
    auto *field = widget.findChild<ZrDoubleGroupLineEdit *>();
    EXPECT_EQ(field->text(), "3.14");
    EXPECT_EQ(labels(widget), QStringList({"CHF"}));

    widget.setPrecision(2, 5);
    ZrPrice price;
    price.setPriceValue(2.33);
    price.setCurrency("EUR");
    widget.setPrice(price);
    EXPECT_EQ(field->text(), "2.35");
    EXPECT_EQ(labels(widget), QStringList({"EUR"}));
    EXPECT_TRUE(widget.getPrice().getCurrency().isEmpty());
    // The amount comes back rounded, as 2.35, not as the 2.33 that was set.
    EXPECT_DOUBLE_EQ(widget.getPrice().getPriceValue(), 2.35);
}

TEST_F(PriceWidgetTest, PriceSpinBoxRange)
{
    ZrPriceSpinBox box;
    EXPECT_EQ(box.buttonSymbols(), QAbstractSpinBox::NoButtons);
    EXPECT_EQ(box.decimals(), 2);
    EXPECT_EQ(box.minimum(), 0);
    EXPECT_EQ(box.maximum(), 2000000000.0);
    box.setValue(3000000000.0);
    EXPECT_EQ(box.value(), 2000000000.0);
    ZrPriceSpinBox four(4, nullptr);
    EXPECT_EQ(four.decimals(), 4);
    four.setValue(1.23456);
    EXPECT_DOUBLE_EQ(four.value(), 1.2346);
}
