/*
 * Checks form rows through the action each one returns: its text comes from the caption and its
 * checked state shows or hides the row. Rows are added in one call with addRow or assembled in a
 * chain from row() to build(), which can also attach signals that feed a message line. The tests
 * emit those signals by hand and then read visibility, palette and grid cells, finding the inner
 * widgets again by searching the form's children.
 */
#include "ZrClassicalFormErrorLabel.h"
#include "ZrClassicalFormWidget.h"
#include "ZrControlsTestSupport.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Only a source of signals. The builder takes them as SIGNAL() strings, so the signatures must
// stay error(QString) and warning(QString), and the class needs the moc include at the end.
class FormChecker : public QObject
{
    Q_OBJECT
signals:
    void error(const QString &text);
    void warning(const QString &text);
};

using ZrClassicalFormTest = ZrWidgetTest;

QColor textColorOf(const QWidget &widget)
{
    return widget.palette().color(QPalette::WindowText);
}

} // namespace

TEST_F(ZrClassicalFormTest, ActionTextDropsOnlyAFinalColon)
{
    struct Case
    {
        const char *caption;
        const char *expected;
    } cases[] = {{"Name:", "Name"}, {"a:b:", "a:b"}, {"Name", "Name"}, {"Name::", "Name:"}, {"", ""}};
    // One colon goes at most, and only from the end: "Name::" becomes "Name:", while "a:b:" keeps
    // its inner one. The rows pile up in a single form, which does not affect the texts.
    ZrClassicalFormWidget form;
    for (const Case &c : cases) {
        QAction *action = form.addRow(QString::fromUtf8(c.caption), new QLineEdit);
        EXPECT_EQ(action->text(), QString::fromUtf8(c.expected)) << c.caption;
        EXPECT_TRUE(action->isCheckable() && action->isChecked()) << c.caption;
    }
    // With a button as caption the action takes the button's text, by the same colon rule.
    auto *button = new QPushButton(QStringLiteral("Choose:"));
    EXPECT_EQ(form.addRow(button, new QHBoxLayout)->text(), QStringLiteral("Choose"));
}

TEST_F(ZrClassicalFormTest, UncheckingTheActionHidesItsRowOnly)
{
    ZrClassicalFormWidget form;
    auto *name = new QLineEdit;
    auto *city = new QLineEdit;
    auto *button = new QPushButton(QStringLiteral("Pick"));
    auto *picked = new QLineEdit;
    auto *inner = new QHBoxLayout;
    auto *inLayout = new QLineEdit;
    inner->addWidget(inLayout);
    FormChecker checker;
    QAction *nameRow = form.addRow(QStringLiteral("Name:"), name);
    QAction *cityRow = form.row()
                           .withLabel(QStringLiteral("City:"))
                           .withWidget(city, 1)
                           .withLayout(inner)
                           .withError(&checker, SIGNAL(error(QString)))
                           .build();
    QAction *buttonRow = form.addRow(button, picked);
    form.show();
    grab(form, "Forms/ClassicalForm");

    // Direct children only, so the label inside the City row's message line is not counted. Three
    // rows give two captions because the third has a button instead; they come in order of
    // creation, Name before City.
    const auto captions = form.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(captions.size(), 2);
    nameRow->setChecked(false);
    // isVisible() is true only while all ancestors are shown as well, hence the show() before
    // these checks.
    EXPECT_FALSE(captions.at(0)->isVisible());
    EXPECT_FALSE(name->isVisible());
    EXPECT_TRUE(captions.at(1)->isVisible());
    EXPECT_TRUE(city->isVisible());
    EXPECT_TRUE(button->isVisible());

    // A widget inside a layout item goes with the row container.
    cityRow->setChecked(false);
    EXPECT_FALSE(captions.at(1)->isVisible());
    EXPECT_FALSE(city->isVisible());
    EXPECT_FALSE(inLayout->isVisible());
    buttonRow->setChecked(false);
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(picked->isVisible());

    nameRow->setChecked(true);
    EXPECT_TRUE(captions.at(0)->isVisible());
    EXPECT_TRUE(name->isVisible());
}

TEST_F(ZrClassicalFormTest, MessageLineShowsTheLastTextInItsColour)
{
    const QColor red(QStringLiteral("#e74c3c"));
    const QColor yellow(QStringLiteral("#f1c40f"));
    ZrClassicalFormWidget form;
    FormChecker errors, warnings;
    form.row()
        .withLabel(QStringLiteral("Amount:"))
        .withWidget(new QLineEdit)
        .withError(&errors, SIGNAL(error(QString)))
        .withWarning(&warnings, SIGNAL(warning(QString)))
        .build();
    const auto lines = form.findChildren<ZrClassicalFormErrorLabel *>();
    ASSERT_EQ(lines.size(), 1) << "two signals share one line";
    ZrClassicalFormErrorLabel *line = lines.first();
    form.show();
    // Without a message the line takes no part in the shown form.
    EXPECT_FALSE(line->isVisible());

    // The checks follow with no event loop turn between, so the line has to be updated during the
    // emit itself.
    emit errors.error(QStringLiteral("Too large"));
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(textColorOf(*line), red);
    EXPECT_EQ(line->findChild<QLabel *>()->text(), QStringLiteral("Too large"));
    grab(form, "Forms/ClassicalFormError");
    emit warnings.warning(QStringLiteral("Unusual"));
    EXPECT_EQ(textColorOf(*line), yellow);
    // The disabled colour group is set too, so that the message keeps its colour when the form is
    // disabled.
    EXPECT_EQ(line->palette().color(QPalette::Disabled, QPalette::WindowText), yellow);
    grab(form, "Forms/ClassicalFormWarning");
    // An empty text hides the line, yet the colour still follows the last sender: back from yellow
    // to red.
    emit errors.error(QString());
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(textColorOf(*line), red);
}

TEST_F(ZrClassicalFormTest, RowWithoutItemsKeepsCaptionAndEmptyColumn)
{
    ZrClassicalFormWidget form;
    QAction *action = form.row().withLabel(QStringLiteral("Empty"), Qt::AlignRight).build();
    auto *grid = form.findChild<QGridLayout *>();
    ASSERT_TRUE(grid);
    // Qt counts one row in an empty grid, so the first row sits at index 1.
    const int row = grid->rowCount() - 1;
    // Column 0 holds the caption and column 1 the layout of the fields.
    auto *caption = qobject_cast<QLabel *>(grid->itemAtPosition(row, 0)->widget());
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), QStringLiteral("Empty"));
    // An exact comparison: the alignment given to withLabel arrives with no vertical flag added.
    EXPECT_EQ(caption->alignment(), Qt::AlignRight);
    QLayout *fields = grid->itemAtPosition(row, 1)->layout();
    ASSERT_TRUE(fields);
    // A row without fields still gets its layout in column 1, only with nothing in it.
    EXPECT_EQ(fields->count(), 0);
    EXPECT_EQ(action->text(), QStringLiteral("Empty"));
}

#include "ZrClassicalFormTest.moc"
