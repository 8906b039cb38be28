/*
 * Copies a property value from one QObject to another through Qt's meta-object system.
 * Construction looks both properties up by name, copies the value once and then connects the
 * source's notify signal to updateDestination(), which repeats the copy on later changes. Removing
 * the binding cuts only that connection; the autodelete connections to the destroyed signals are
 * managed apart from it. Both objects are watched through QPointer, so the copy step can tell
 * whether they still exist.
 */
#include "ZrOneWayBinding.h"

namespace {

QMetaProperty propertyOf(const QObject *object, const char *name)
{
    if (!object || !name)
        return QMetaProperty();
    const QMetaObject *meta = object->metaObject();
    // An unknown name gives index -1, which yields an invalid QMetaProperty; users of the result
    // must test isValid().
    return meta->property(meta->indexOfProperty(name));
}

bool isConnected(const QMetaObject::Connection &connection)
{
    return bool(connection);
}

} // namespace

ZrOneWayBinding *ZrOneWayBinding::New(QObject *source, const char *sourceProperty, QObject *destination,
                                      const char *destinationProperty)
{
    return new ZrOneWayBinding(source, sourceProperty, destination, destinationProperty, Adapter());
}

ZrOneWayBinding *ZrOneWayBinding::WithAdapter(QObject *source, const char *sourceProperty, QObject *destination,
                                              const char *destinationProperty, Adapter adapter)
{
    return new ZrOneWayBinding(source, sourceProperty, destination, destinationProperty, std::move(adapter));
}

ZrOneWayBinding::ZrOneWayBinding(QObject *source, const char *sourceProperty, QObject *destination,
                                 const char *destinationProperty, Adapter adapter)
    : QObject(nullptr)
    , m_source(source)
    , m_sourceProperty(propertyOf(source, sourceProperty))
    , m_destination(destination)
    , m_destinationProperty(propertyOf(destination, destinationProperty))
    , m_adapter(std::move(adapter))
{
    // The first copy needs no signal, so it also happens for a source property that cannot notify.
    initialize();
    bindSourceToDestination();
}

ZrOneWayBinding::~ZrOneWayBinding() = default;

void ZrOneWayBinding::initialize()
{
    updateDestination();
}

QMetaMethod ZrOneWayBinding::sourceNotifySignal() const
{
    return m_sourceProperty.notifySignal();
}

QMetaMethod ZrOneWayBinding::destinationSlot() const
{
    // The slot is found by its text signature, so renaming updateDestination() means changing this
    // string too.
    return metaObject()->method(metaObject()->indexOfMethod("updateDestination()"));
}

void ZrOneWayBinding::bindSourceToDestination()
{
    const QMetaMethod notify = sourceNotifySignal();
    // Without a valid notify signal the binding stays a one-time copy.
    if (m_source && notify.isValid())
        m_notifyConnection = connect(m_source, notify, this, destinationSlot());
}

void ZrOneWayBinding::unbindDestinationFromSource()
{
    // The handle is cleared after a successful disconnect, so a second removal does nothing.
    if (isConnected(m_notifyConnection) && disconnect(m_notifyConnection))
        m_notifyConnection = QMetaObject::Connection();
}

void ZrOneWayBinding::removeBindingImmediately()
{
    unbindDestinationFromSource();
}

void ZrOneWayBinding::removeBindingImmediatelyAndDeleteLater()
{
    removeBindingImmediately();
    deleteLater();
}

void ZrOneWayBinding::updateDestination()
{
    // A property the object lacks has nothing to give or take.
    if (!m_source || !m_destination || !m_sourceProperty.isValid() || !m_destinationProperty.isValid())
        return;
    QVariant value = m_sourceProperty.read(m_source);
    if (m_adapter)
        value = m_adapter(value);
    // Writing only on a difference ends the echo between two opposite bindings: source 5 sets the
    // destination to 5, whose notify signal reads 5, finds the source already at 5 and stops.
    if (m_destinationProperty.read(m_destination) != value)
        m_destinationProperty.write(m_destination, value);
}

void ZrOneWayBinding::setAutodelete(bool autodelete)
{
    if (autodelete) {
        // Each connection is made only if missing, so repeated calls do not stack them.
        if (!isConnected(m_sourceDestroyedConnection) && m_source)
            m_sourceDestroyedConnection = connect(m_source, &QObject::destroyed, this, &QObject::deleteLater);
        if (!isConnected(m_destinationDestroyedConnection) && m_destination)
            m_destinationDestroyedConnection =
                connect(m_destination, &QObject::destroyed, this, &QObject::deleteLater);
        return;
    }
    for (QMetaObject::Connection *connection : {&m_sourceDestroyedConnection, &m_destinationDestroyedConnection}) {
        if (isConnected(*connection))
            disconnect(*connection);
        *connection = QMetaObject::Connection();
    }
}

bool ZrOneWayBinding::autodelete() const
{
    // Needs both connections: it is false if one object was null when autodelete was switched on.
    return isConnected(m_sourceDestroyedConnection) && isConnected(m_destinationDestroyedConnection);
}
