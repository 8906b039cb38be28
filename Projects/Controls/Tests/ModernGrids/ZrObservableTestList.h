/*
 * Provides a list that announces its changes and can hand out type-erased proxies of itself. A
 * change raises its before-event, alters the stored QList, then raises the matching after-event
 * and the general afterChange. A proxy carries functions that call back into the list, so a change
 * made through it takes the same path, and bind() relays the list's events to the proxy's own. A
 * small record with a metatype serves as a second element type.
 */
#pragma once

#include "ZrObservableVariantListProxy.h"

#include <QList>
#include <QVariant>

// A small observable list over QList<T> for the tests and benchmarks: it raises each
// before-event before and each after-event after its change, and binds proxies to itself.
template<typename T>
class ZrObservableTestList
{
public:
    using IndexValueEvent = ZrObservableVariantListProxy::IndexValueEvent;
    using IndexValueCountEvent = ZrObservableVariantListProxy::IndexValueCountEvent;
    using Event = ZrObservableVariantListProxy::Event;

    // The starting values are taken over silently; no event is raised for them.
    explicit ZrObservableTestList(const QList<T> &values = {})
        : values(values)
    {
    }
    // The proxy functions and the bound events refer to this very object, so a copy could not take
    // over its proxies.
    ZrObservableTestList(const ZrObservableTestList &) = delete;
    ZrObservableTestList &operator=(const ZrObservableTestList &) = delete;

    // The reported index is the size before the insertion, the place the value is about to take.
    void append(const T &value) { insert(values.size(), value); }

    void insert(int index, const T &value)
    {
        // Converted once, so both events carry the same value. During beforeAdd the list does not
        // hold it yet.
        const QVariant variant = QVariant::fromValue(value);
        beforeAdd(index, variant);
        values.insert(index, value);
        afterAdd(index, variant);
        afterChange();
    }

    void appendBatch(const QList<T> &batch)
    {
        const int first = values.size();
        // Batch events carry an invalid value, just the first index and the count. Appending 3
        // values to a list of 2 reports 2 and 3; a listener reads rows 2 to 4 from the list after
        // the change.
        beforeAddBatch(first, QVariant(), batch.size());
        values.append(batch);
        afterAddBatch(first, QVariant(), batch.size());
        afterChange();
    }

    void update(int index, const T &value)
    {
        const QVariant variant = QVariant::fromValue(value);
        // Both update events carry the new value; the old one can still be read from the list
        // during beforeUpdate.
        beforeUpdate(index, variant);
        values[index] = value;
        afterUpdate(index, variant);
        afterChange();
    }

    void removeAt(int index)
    {
        // Copied before the removal, so that afterRemove can still pass on a value the list no
        // longer holds. The index must be valid, as at() requires.
        const QVariant variant = QVariant::fromValue(values.at(index));
        beforeRemove(index, variant);
        values.removeAt(index);
        afterRemove(index, variant);
        afterChange();
    }

    void clear()
    {
        // Raised for an empty list too.
        beforeClear();
        values.clear();
        afterClear();
        afterChange();
    }

    // A proxy bound to this list; the list must outlive it.
    ZrObservableVariantListProxy proxy()
    {
        ZrObservableVariantListProxy result;
        result.atFunction = [this](int index) { return QVariant::fromValue(values.at(index)); };
        // value<T>() gives a default-constructed T when the variant cannot be converted.
        result.appendFunction = [this](const QVariant &value) { append(value.value<T>()); };
        result.insertFunction = [this](int index, const QVariant &value) { insert(index, value.value<T>()); };
        result.updateFunction = [this](int index, const QVariant &value) { update(index, value.value<T>()); };
        result.removeAtFunction = [this](int index) { removeAt(index); };
        result.sizeFunction = [this] { return values.size(); };
        result.isEmptyFunction = [this] { return values.isEmpty(); };
        result.indexOfFunction = [this](const QVariant &value, int from) { return values.indexOf(value.value<T>(), from); };
        result.clearFunction = [this] { clear(); };
        // Takes the proxy to attach as an argument, so it can bind a proxy other than the one that
        // holds this function.
        result.bindFunction = [this](ZrObservableVariantListProxy *target) { bind(target); };
        bind(&result);
        return result;
    }

    // Writing here directly changes the list without raising events.
    QList<T> values;
    IndexValueEvent beforeAdd;
    IndexValueEvent afterAdd;
    IndexValueCountEvent beforeAddBatch;
    IndexValueCountEvent afterAddBatch;
    IndexValueEvent beforeRemove;
    IndexValueEvent afterRemove;
    IndexValueEvent beforeUpdate;
    IndexValueEvent afterUpdate;
    Event beforeClear;
    Event afterClear;
    Event afterChange;

private:
    static auto forward(IndexValueEvent &(ZrObservableVariantListProxy::*event)(), ZrObservableVariantListProxy *target)
    {
        // The accessor is called at relay time: it first fetches the target's event, then raises
        // it with the arguments.
        return [event, target](int index, const QVariant &value) { (target->*event)()(index, value); };
    }

    void bind(ZrObservableVariantListProxy *target)
    {
        using P = ZrObservableVariantListProxy;
        // The subscriptions are stored in the target, one slot per event, so binding the same
        // target again overwrites the same eleven slots.
        auto &holders = target->sourceSubscriptions;
        holders[0] = beforeAdd.attach(forward(&P::beforeAdd, target));
        holders[1] = afterAdd.attach(forward(&P::afterAdd, target));
        holders[2] = beforeAddBatch.attach(
            [target](int index, const QVariant &value, int count) { target->beforeAddBatch()(index, value, count); });
        holders[3] = afterAddBatch.attach(
            [target](int index, const QVariant &value, int count) { target->afterAddBatch()(index, value, count); });
        holders[4] = beforeRemove.attach(forward(&P::beforeRemove, target));
        holders[5] = afterRemove.attach(forward(&P::afterRemove, target));
        holders[6] = beforeUpdate.attach(forward(&P::beforeUpdate, target));
        holders[7] = afterUpdate.attach(forward(&P::afterUpdate, target));
        // The batch, clear and change events have other signatures than forward() serves, so they
        // get lambdas of their own.
        holders[8] = beforeClear.attach([target] { target->beforeClear()(); });
        holders[9] = afterClear.attach([target] { target->afterClear()(); });
        holders[10] = afterChange.attach([target] { target->afterChange()(); });
    }
};

// The second element type of the tests.
struct ZrTestRecord
{
    QString name;
    int amount = 0;
    // QList::indexOf, used by the proxy, compares elements with this operator.
    bool operator==(const ZrTestRecord &other) const { return name == other.name && amount == other.amount; }
};
// Lets QVariant carry the record, which fromValue() and value<T>() depend on; it has to stand at
// global scope after the full type.
Q_DECLARE_METATYPE(ZrTestRecord)
