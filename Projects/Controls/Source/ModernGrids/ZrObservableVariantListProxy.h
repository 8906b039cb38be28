#pragma once

#include "ZrControlsExport.h"
#include "ZrEventHandler.h"

#include <QSharedPointer>
#include <QVariant>

#include <array>
#include <functional>

// A type-erased handle on one observable list: the list's operations as callables and its
// changes as events. A binder of a concrete list fills the callables; bindFunction, called with
// every copy, subscribes that copy's events to the list and keeps the subscriptions in
// sourceSubscriptions. A default-constructed proxy is unbound.
class ZRCONTROLS_EXPORT ZrObservableVariantListProxy
{
public:
    using IndexValueEvent = ZrEventHandler<void(int, const QVariant &)>;
    using IndexValueCountEvent = ZrEventHandler<void(int, const QVariant &, int)>;
    using Event = ZrEventHandler<void()>;
    enum { SubscriptionCount = 11 };

    ZrObservableVariantListProxy();
    // The copy has the same operations, events without handlers and its own subscriptions.
    ZrObservableVariantListProxy(const ZrObservableVariantListProxy &other);
    ZrObservableVariantListProxy(const ZrObservableVariantListProxy &&other);
    // Takes the operations; the handlers attached to this proxy's events stay.
    void operator=(const ZrObservableVariantListProxy &other);
    ~ZrObservableVariantListProxy();

    void append(const QVariant &value);
    ZrObservableVariantListProxy &operator<<(const QVariant &value);
    void insert(int index, const QVariant &value);
    void update(int index, const QVariant &value);
    void removeAt(int index);
    void clear();
    QVariant at(int index) const;
    int size() const;
    bool isEmpty() const;
    int indexOf(const QVariant &value, int from = 0) const;

    IndexValueEvent &beforeAdd() { return m_beforeAdd; }
    IndexValueEvent &afterAdd() { return m_afterAdd; }
    IndexValueCountEvent &beforeAddBatch() { return m_beforeAddBatch; }
    IndexValueCountEvent &afterAddBatch() { return m_afterAddBatch; }
    IndexValueEvent &beforeRemove() { return m_beforeRemove; }
    IndexValueEvent &afterRemove() { return m_afterRemove; }
    IndexValueEvent &beforeUpdate() { return m_beforeUpdate; }
    IndexValueEvent &afterUpdate() { return m_afterUpdate; }
    Event &beforeClear() { return m_beforeClear; }
    Event &afterClear() { return m_afterClear; }
    Event &afterChange() { return m_afterChange; }

    std::function<void(ZrObservableVariantListProxy *)> bindFunction;
    std::function<QVariant(int)> atFunction;
    std::function<void(const QVariant &)> appendFunction;
    std::function<void(int, const QVariant &)> insertFunction;
    std::function<void(int, const QVariant &)> updateFunction;
    std::function<void(int)> removeAtFunction;
    std::function<int()> sizeFunction;
    std::function<bool()> isEmptyFunction;
    std::function<int(const QVariant &, int)> indexOfFunction;
    std::function<void()> clearFunction;

private:
    void copyFunctions(const ZrObservableVariantListProxy &other);

    IndexValueEvent m_beforeAdd;
    IndexValueEvent m_afterAdd;
    IndexValueCountEvent m_beforeAddBatch;
    IndexValueCountEvent m_afterAddBatch;
    IndexValueEvent m_beforeRemove;
    IndexValueEvent m_afterRemove;
    IndexValueEvent m_beforeUpdate;
    IndexValueEvent m_afterUpdate;
    Event m_beforeClear;
    Event m_afterClear;
    Event m_afterChange;

public:
    // One per event, in the order of the events above; filled by bindFunction.
    std::array<QSharedPointer<ZrScope>, SubscriptionCount> sourceSubscriptions;
};
