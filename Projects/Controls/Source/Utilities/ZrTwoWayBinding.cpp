/*
 * Pairs two one-way bindings in opposite directions over the same two properties. The forward one
 * copies source to destination first, so the backward one has nothing to write unless the
 * destination altered the value. Later changes on either side travel through that side's notify
 * signal, and the comparison inside the one-way binding ends the echo.
 */
#include "ZrTwoWayBinding.h"

ZrTwoWayBinding *ZrTwoWayBinding::New(QObject *source, const char *sourceProperty, QObject *destination,
                                      const char *destinationProperty)
{
    return new ZrTwoWayBinding(source, sourceProperty, destination, destinationProperty,
                               ZrOneWayBinding::Adapter(), ZrOneWayBinding::Adapter());
}

// The forward binding is declared, and so built, before the backward one; swapping the two members
// would let the destination's value win.
ZrTwoWayBinding::ZrTwoWayBinding(QObject *source, const char *sourceProperty, QObject *destination,
                                 const char *destinationProperty, ZrOneWayBinding::Adapter forwardAdapter,
                                 ZrOneWayBinding::Adapter backwardAdapter)
    : QObject(source)
    , m_forwardBinding(ZrOneWayBinding::WithAdapter(source, sourceProperty, destination, destinationProperty,
                                                    std::move(forwardAdapter)))
    , m_backwardBinding(ZrOneWayBinding::WithAdapter(destination, destinationProperty, source, sourceProperty,
                                                     std::move(backwardAdapter)))
    , m_source(source)
    , m_destination(destination)
{
}

ZrTwoWayBinding::~ZrTwoWayBinding()
{
    // The one-way bindings have no parent, so nothing else deletes them with this object.
    delete m_backwardBinding;
    delete m_forwardBinding;
}

void ZrTwoWayBinding::removeBindingImmediately()
{
    m_forwardBinding->removeBindingImmediately();
    m_backwardBinding->removeBindingImmediately();
}

void ZrTwoWayBinding::removeBindingImmediatelyAndDeleteLater()
{
    removeBindingImmediately();
    deleteLater();
}

void ZrTwoWayBinding::setAutodelete(bool autodelete)
{
    if (autodelete) {
        if (!m_sourceDestroyedConnection && m_source)
            m_sourceDestroyedConnection = connect(m_source, &QObject::destroyed, this, &QObject::deleteLater);
        // A source deletes this object as its child anyway; the destination's end is noticed only
        // through this connection.
        if (!m_destinationDestroyedConnection && m_destination)
            m_destinationDestroyedConnection =
                connect(m_destination, &QObject::destroyed, this, &QObject::deleteLater);
        return;
    }
    for (QMetaObject::Connection *connection : {&m_sourceDestroyedConnection, &m_destinationDestroyedConnection}) {
        if (*connection)
            disconnect(*connection);
        *connection = QMetaObject::Connection();
    }
}

bool ZrTwoWayBinding::autodelete() const
{
    return m_sourceDestroyedConnection && m_destinationDestroyedConnection;
}
