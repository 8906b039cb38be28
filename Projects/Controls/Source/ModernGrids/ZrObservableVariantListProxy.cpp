/*
 * Forwards list operations to the callables stored in the proxy and governs how callables and
 * event subscriptions are copied. A copy takes over the callables and then runs bindFunction on
 * itself, so its events are fed by the list and not by the proxy it came from. An operation on an
 * unbound proxy throws std::bad_function_call, because its callable is empty.
 */
#include "ZrObservableVariantListProxy.h"

ZrObservableVariantListProxy::ZrObservableVariantListProxy() = default;

ZrObservableVariantListProxy::ZrObservableVariantListProxy(const ZrObservableVariantListProxy &other)
{
    copyFunctions(other);
    bindFunction(this);
}

// Binding works on the address of one proxy, so there is nothing to move over; this copies, and
// the other proxy stays usable.
ZrObservableVariantListProxy::ZrObservableVariantListProxy(const ZrObservableVariantListProxy &&other)
    : ZrObservableVariantListProxy(static_cast<const ZrObservableVariantListProxy &>(other))
{
}

void ZrObservableVariantListProxy::operator=(const ZrObservableVariantListProxy &other)
{
    copyFunctions(other);
    // Must follow copyFunctions, which has just replaced bindFunction. For an unbound other this
    // call throws, with the empty callables already in place.
    bindFunction(this);
}

ZrObservableVariantListProxy::~ZrObservableVariantListProxy()
{
    // Gives up the tokens while the events they feed still exist.
    for (auto it = sourceSubscriptions.rbegin(); it != sourceSubscriptions.rend(); ++it)
        it->reset();
}

// Leaves out the events and sourceSubscriptions, which belong to one proxy only.
void ZrObservableVariantListProxy::copyFunctions(const ZrObservableVariantListProxy &other)
{
    bindFunction = other.bindFunction;
    atFunction = other.atFunction;
    appendFunction = other.appendFunction;
    insertFunction = other.insertFunction;
    updateFunction = other.updateFunction;
    removeAtFunction = other.removeAtFunction;
    sizeFunction = other.sizeFunction;
    isEmptyFunction = other.isEmptyFunction;
    indexOfFunction = other.indexOfFunction;
    clearFunction = other.clearFunction;
}

void ZrObservableVariantListProxy::append(const QVariant &value)
{
    appendFunction(value);
}

ZrObservableVariantListProxy &ZrObservableVariantListProxy::operator<<(const QVariant &value)
{
    appendFunction(value);
    return *this;
}

void ZrObservableVariantListProxy::insert(int index, const QVariant &value)
{
    insertFunction(index, value);
}

void ZrObservableVariantListProxy::update(int index, const QVariant &value)
{
    updateFunction(index, value);
}

void ZrObservableVariantListProxy::removeAt(int index)
{
    removeAtFunction(index);
}

void ZrObservableVariantListProxy::clear()
{
    clearFunction();
}

QVariant ZrObservableVariantListProxy::at(int index) const
{
    return atFunction(index);
}

int ZrObservableVariantListProxy::size() const
{
    return sizeFunction();
}

bool ZrObservableVariantListProxy::isEmpty() const
{
    return isEmptyFunction();
}

int ZrObservableVariantListProxy::indexOf(const QVariant &value, int from) const
{
    return indexOfFunction(value, from);
}
