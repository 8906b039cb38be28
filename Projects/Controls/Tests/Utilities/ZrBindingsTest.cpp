/*
 * Checks bindings that copy a property from one object to another, in one direction or in both. A
 * binding writes the source's value when it is created and then follows the notify signals until
 * it is removed. The tests also cover its lifetime: what happens when a bound object is deleted
 * first, with and without autodelete. Deferred deletions are carried out by hand, since no event
 * loop runs here.
 */
#include "ZrControlsTestSupport.h"
#include "ZrOneWayBinding.h"
#include "ZrTwoWayBinding.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSpinBox>

namespace {

// A property with a notify signal that is emitted on every write, equal or not.
class BoundCounter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)

public:
    int value() const { return m_value; }
    void setValue(int value)
    {
        m_value = value;
        ++writes;
        emit valueChanged(value);
    }

    // Counts equal writes too, so a write that the binding should have left out becomes visible
    // although the value does not change.
    int writes = 0;

signals:
    void valueChanged(int);

private:
    int m_value = 0;
};

using BindingTest = ZrWidgetTest;

} // namespace

TEST_F(BindingTest, CheckBoxDrivesEnabled)
{
    QCheckBox box;
    QWidget target;
    box.setChecked(false);
    // The unchecked box disables the target at once, before any signal of the box.
    ZrOneWayBinding *binding = ZrOneWayBinding::New(&box, "checked", &target, "enabled");
    EXPECT_FALSE(target.isEnabled());
    box.setChecked(true);
    EXPECT_TRUE(target.isEnabled());
    box.toggle();
    EXPECT_FALSE(target.isEnabled());

    binding->removeBindingImmediately();
    // Removing twice has to be harmless, and so does deleting the binding afterwards.
    binding->removeBindingImmediately();
    box.setChecked(true);
    EXPECT_FALSE(target.isEnabled());
    delete binding;
}

TEST_F(BindingTest, AnEqualValueWritesNothingAndTheAdapterConverts)
{
    BoundCounter source, destination;
    source.setValue(4);
    destination.setValue(4);
    // The test's own write must not count.
    destination.writes = 0;
    std::unique_ptr<ZrOneWayBinding> plain(ZrOneWayBinding::New(&source, "value", &destination, "value"));
    EXPECT_EQ(destination.writes, 0);
    // The source emits its signal even for an equal value, so it is the binding that has to notice
    // that the destination already holds 4.
    source.setValue(4);
    EXPECT_EQ(destination.writes, 0);
    source.setValue(5);
    EXPECT_EQ(destination.writes, 1);
    EXPECT_EQ(destination.value(), 5);
    // With this binding gone the destination keeps 5, which the last check of the test relies on.
    plain.reset();

    QLineEdit text;
    // The adapter runs for the first value as well: 5 becomes "#5" before the source changes
    // again.
    std::unique_ptr<ZrOneWayBinding> adapted(ZrOneWayBinding::WithAdapter(
        &source, "value", &text, "text", [](const QVariant &v) { return QVariant(QString("#%1").arg(v.toInt())); }));
    EXPECT_EQ(text.text(), "#5");
    source.setValue(12);
    EXPECT_EQ(text.text(), "#12");

    // Unknown names: nothing read, nothing written, nothing connected.
    std::unique_ptr<ZrOneWayBinding> unknown(ZrOneWayBinding::New(&source, "nothing", &destination, "value"));
    std::unique_ptr<ZrOneWayBinding> unknownTarget(ZrOneWayBinding::New(&source, "value", &destination, "nothing"));
    source.setValue(13);
    EXPECT_EQ(destination.value(), 5);
}

TEST_F(BindingTest, AutodeleteAndAGoneDestination)
{
    auto *source = new BoundCounter;
    auto *destination = new BoundCounter;
    QPointer<ZrOneWayBinding> binding = ZrOneWayBinding::New(source, "value", destination, "value");
    EXPECT_FALSE(binding->autodelete());
    binding->setAutodelete(true);
    EXPECT_TRUE(binding->autodelete());
    binding->setAutodelete(false);
    EXPECT_FALSE(binding->autodelete());
    binding->setAutodelete(true);

    delete destination;
    // Deleted later; until then a change of the source writes into nothing.
    source->setValue(9);
    ASSERT_FALSE(binding.isNull());
    // Deferred deletions normally wait for the event loop, so they are sent here by name of the
    // event type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(binding.isNull());

    // Without autodelete the binding stays and stays harmless.
    auto *other = new BoundCounter;
    // The unique_ptr may own this binding because deleting the source does not delete it, unlike a
    // two-way binding.
    std::unique_ptr<ZrOneWayBinding> kept(ZrOneWayBinding::New(source, "value", other, "value"));
    delete other;
    source->setValue(10);
    delete source;
    kept->removeBindingImmediately();
    kept->setAutodelete(true);
    // With the bound objects gone there is nothing left to watch, so autodelete cannot be switched
    // on.
    EXPECT_FALSE(kept->autodelete());
}

TEST_F(BindingTest, TwoWaySourceWinsAndFollowsBothWays)
{
    auto *source = new QSpinBox;
    QSpinBox destination;
    source->setValue(7);
    destination.setValue(3);
    // Both sides differ at first, 7 and 3, and the source's 7 is written over the destination's
    // value.
    QPointer<ZrTwoWayBinding> binding = ZrTwoWayBinding::New(source, "value", &destination, "value");
    EXPECT_EQ(binding->parent(), source);
    EXPECT_EQ(destination.value(), 7);
    EXPECT_EQ(source->value(), 7);
    destination.setValue(11);
    EXPECT_EQ(source->value(), 11);
    source->setValue(2);
    EXPECT_EQ(destination.value(), 2);

    binding->removeBindingImmediately();
    destination.setValue(5);
    EXPECT_EQ(source->value(), 2);
    delete source;
    // The binding is a child of the source and is deleted with it, so the test does not delete it.
    EXPECT_TRUE(binding.isNull());
}

TEST_F(BindingTest, TwoWayAutodeleteWatchesTheBoundObjects)
{
    QSpinBox source;
    auto *destination = new QSpinBox;
    QPointer<ZrTwoWayBinding> binding = ZrTwoWayBinding::New(&source, "value", destination, "value");
    EXPECT_FALSE(binding->autodelete());
    binding->setAutodelete(true);
    EXPECT_TRUE(binding->autodelete());
    // Here the destination goes first and the parent stays, so it is autodelete and not the parent
    // that removes the binding.
    delete destination;
    source.setValue(4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(binding.isNull());
}

#include "ZrBindingsTest.moc"
