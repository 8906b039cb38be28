/*
 * Checks the spacing and font of headings in a form and in a heading-separated page, and the
 * stacking of a caption over its input. The gap above a heading is read from the top content
 * margin of its label, and headingsOf collects those labels from the container's own layout, which
 * leaves out captions nested inside inputs. The containers are built anew for each scale factor or
 * font size, after that setting has been applied.
 */
#include "ZrControlsTestSupport.h"
#include "ZrForm.h"
#include "ZrFormInput.h"
#include "ZrFormRow.h"
#include "ZrHeadingSeparatedPage.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>

namespace {

using ZrFormHeadingsTest = ZrWidgetTest;

// The labels laid out directly in the container, in layout order.
QList<QLabel *> headingsOf(QWidget &container)
{
    QList<QLabel *> labels;
    QLayout *layout = container.layout();
    for (int i = 0; i < layout->count(); ++i) {
        // A stretch or nested layout has a null widget(), which qobject_cast passes on as null, so
        // such items are skipped.
        if (auto *label = qobject_cast<QLabel *>(layout->itemAt(i)->widget()))
            labels.append(label);
    }
    return labels;
}

} // namespace

TEST_F(ZrFormHeadingsTest, OnlyAFirstItemHeadingLosesTheGapAbove)
{
    for (bool doubleDpi : {false, true}) {
        if (doubleDpi)
            useDoubleDpi();
        // The gap of 15 grows with the scale factor to 30.
        const int gap = doubleDpi ? 30 : 15;
        ZrForm form;
        form.addHeading(QStringLiteral("Address"));
        form.addInput(new ZrFormInput(QStringLiteral("Street"), new QLineEdit));
        form.addHeading(QStringLiteral("Contact"));
        form.addRow(new ZrFormRow({{new ZrFormInput(QStringLiteral("Phone"), new QLineEdit), 1},
                                   {new ZrFormInput(QStringLiteral("Mail"), new QLineEdit), 2}}));
        form.addStretch();
        const auto headings = headingsOf(form);
        ASSERT_EQ(headings.size(), 2);
        // No gap shows as equal top and bottom margins, so the test does not depend on the size of
        // the bottom one.
        EXPECT_EQ(headings.at(0)->contentsMargins().top(), headings.at(0)->contentsMargins().bottom());
        EXPECT_EQ(headings.at(1)->contentsMargins().top(), gap);
        EXPECT_EQ(headings.at(0)->font(), headings.at(1)->font());
        EXPECT_TRUE(headings.at(1)->font().bold());
        EXPECT_EQ(headings.at(0)->parentWidget(), &form);
        form.resize(300, 250);
        grab(form, doubleDpi ? "Forms/Form2x" : "Forms/Form");

        ZrHeadingSeparatedPage page;
        page.addParagraph(QStringLiteral("General"), new QLineEdit);
        // The empty text still takes a heading's place, with the full gap above it.
        page.addParagraph(QString(), new QLineEdit);
        page.addStretch();
        const auto pageHeadings = headingsOf(page);
        ASSERT_EQ(pageHeadings.size(), 2) << "an empty heading text still adds a label";
        EXPECT_EQ(pageHeadings.at(0)->contentsMargins().top(), pageHeadings.at(0)->contentsMargins().bottom());
        EXPECT_EQ(pageHeadings.at(1)->contentsMargins().top(), gap);
        EXPECT_TRUE(pageHeadings.at(1)->text().isEmpty());
        // Two headings, two edits and the stretch.
        EXPECT_EQ(page.layout()->count(), 5);
    }
}

TEST_F(ZrFormHeadingsTest, AnEarlierItemMakesTheHeadingANormalOne)
{
    ZrForm form;
    form.addWidget(new QLineEdit);
    form.addHeading(QStringLiteral("Later"));
    // A stretch counts as an earlier item just as a widget does, so the heading after it gets the
    // gap although nothing visible precedes it.
    ZrForm afterStretch;
    afterStretch.addStretch();
    afterStretch.addHeading(QStringLiteral("Later"));
    for (ZrForm *f : {&form, &afterStretch}) {
        const auto headings = headingsOf(*f);
        ASSERT_EQ(headings.size(), 1);
        EXPECT_EQ(headings.at(0)->contentsMargins().top(), 15);
    }
}

TEST_F(ZrFormHeadingsTest, HeadingsAreOnePointThreeTimesTheFontTruncated)
{
    struct Case
    {
        int points;
        // The product is cut, not rounded: 9 * 1.3 = 11.7 gives 11 and 12 * 1.3 = 15.6 gives 15,
        // while 10 gives an even 13.
        int expected;
    } cases[] = {{9, 11}, {10, 13}, {12, 15}};
    for (const Case &c : cases) {
        QFont font = QApplication::font();
        font.setPointSize(c.points);
        // Set before the page is built, as the heading's size is derived from the application
        // font.
        QApplication::setFont(font);
        ZrHeadingSeparatedPage page;
        page.addParagraph(QStringLiteral("Title"), new QLineEdit);
        EXPECT_EQ(headingsOf(page).at(0)->font().pointSize(), c.expected) << c.points;
    }
}

TEST_F(ZrFormHeadingsTest, FormInputStacksCaptionOverInput)
{
    auto *input = new QLineEdit;
    // Passed as a finished label rather than as text, so that the layout can be checked for this
    // very object.
    auto *caption = new QLabel(QStringLiteral("Caption"));
    ZrFormInput formInput(caption, input);
    QLayout *layout = formInput.layout();
    ASSERT_EQ(layout->count(), 2);
    EXPECT_EQ(layout->itemAt(0)->widget(), caption);
    EXPECT_EQ(layout->itemAt(1)->widget(), input);
    // Caption and input sit one pixel apart with no outer margins, leaving all other spacing to
    // the container.
    EXPECT_EQ(layout->spacing(), 1);
    EXPECT_EQ(layout->contentsMargins(), QMargins());
}
