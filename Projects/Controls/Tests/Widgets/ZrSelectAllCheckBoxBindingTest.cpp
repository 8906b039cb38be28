/*
 * Checks a binding that keeps a master check box and a set of bound boxes in step, in both
 * directions. Changing a bound box recomputes the master as unchecked, partially checked or
 * checked, and changing the master sets each bound box. The tests also cover repeated binding and
 * unbinding, and boxes or the master being destroyed while the binding lives.
 */
#include "ZrControlsTestSupport.h"
#include "ZrSelectAllCheckBoxBinding.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

namespace {

class SelectAllTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        // The window owns the master and the boxes. A test that deletes one of them must also drop
        // its own pointer to it.
        master = new QCheckBox("All", &window);
        for (int i = 0; i < 3; ++i)
            boxes << new QCheckBox(QString("Module %1").arg(i), &window);
    }

    QList<bool> states() const
    {
        QList<bool> checked;
        for (const QCheckBox *box : boxes)
            checked << box->isChecked();
        return checked;
    }

    QWidget window;
    QCheckBox *master = nullptr;
    QList<QCheckBox *> boxes;
};

} // namespace

TEST_F(SelectAllTest, MasterFollowsTheBoundBoxes)
{
    ZrSelectAllCheckBoxBinding own(*master, nullptr);
    for (QCheckBox *box : boxes)
        own.bindCheckBox(box);
    EXPECT_EQ(master->checkState(), Qt::Unchecked); // binding changes nothing

    boxes[1]->setChecked(true);
    EXPECT_EQ(master->checkState(), Qt::PartiallyChecked);
    boxes[0]->setChecked(true);
    boxes[2]->setChecked(true);
    EXPECT_EQ(master->checkState(), Qt::Checked);
    for (QCheckBox *box : boxes)
        box->setChecked(false);
    EXPECT_EQ(master->checkState(), Qt::Unchecked);

    // A click on the partially checked master checks it and every box.
    boxes[2]->setChecked(true);
    ASSERT_EQ(master->checkState(), Qt::PartiallyChecked);
    master->click();
    EXPECT_EQ(master->checkState(), Qt::Checked);
    EXPECT_EQ(states(), QList<bool>({true, true, true}));

    // Clearing three boxes one after the other must not send the master through PartiallyChecked
    // on the way, which would raise the count above 1.
    QSignalSpy masterState(master, &QCheckBox::stateChanged);
    master->click();
    EXPECT_EQ(master->checkState(), Qt::Unchecked);
    EXPECT_EQ(states(), QList<bool>({false, false, false}));
    EXPECT_EQ(masterState.count(), 1);
}

TEST_F(SelectAllTest, BindingRules)
{
    ZrSelectAllCheckBoxBinding own(*master, nullptr);
    // The master is refused as a member of its own set.
    own.bindCheckBox(master);
    EXPECT_FALSE(own.isBound(master));
    master->setChecked(true);
    EXPECT_EQ(master->checkState(), Qt::Checked); // nothing bound: nothing else happens

    own.bindCheckBox(boxes[0]);
    own.bindCheckBox(boxes[0]);
    EXPECT_TRUE(own.isBound(boxes[0]));
    // The master is checked at this point, but binding does not carry its state over to the box.
    EXPECT_FALSE(boxes[0]->isChecked());
    QSignalSpy toggles(boxes[0], &QCheckBox::toggled);
    // The box is already clear, so the first call toggles nothing on it and the second checks it:
    // 1 toggle, although it was bound twice.
    master->setChecked(false);
    master->setChecked(true);
    EXPECT_EQ(toggles.count(), 1);

    own.unbindCheckBox(boxes[0]);
    own.unbindCheckBox(boxes[0]);
    EXPECT_FALSE(own.isBound(boxes[0]));
    boxes[0]->setChecked(false);
    EXPECT_EQ(master->checkState(), Qt::Checked);
}

TEST_F(SelectAllTest, ADestroyedBoxLeavesTheSet)
{
    ZrSelectAllCheckBoxBinding own(*master, nullptr);
    for (QCheckBox *box : boxes)
        own.bindCheckBox(box);
    boxes[0]->setChecked(true);
    ASSERT_EQ(master->checkState(), Qt::PartiallyChecked);

    QCheckBox *gone = boxes.takeAt(1);
    delete gone;
    // Only the address is left to ask about, as the box itself no longer exists.
    EXPECT_FALSE(own.isBound(gone));
    // After takeAt(1) this is the former third box. Both remaining boxes are now checked; if the
    // destroyed, unchecked one still counted, the master would stay partially checked.
    boxes[1]->setChecked(true);
    EXPECT_EQ(master->checkState(), Qt::Checked);
    master->click();
    EXPECT_EQ(states(), QList<bool>({false, false}));

    // The master going first leaves a binding that only drops its boxes.
    delete master;
    master = nullptr;
    boxes[0]->setChecked(true);
    own.unbindCheckBox(boxes[0]);
}
