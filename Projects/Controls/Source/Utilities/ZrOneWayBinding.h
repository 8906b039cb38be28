#pragma once

#include "ZrControlsExport.h"

#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

// Keeps a property of a destination equal to a property of a source, optionally through an
// adapter, driven by the source property's notify signal. Has no parent: its creator owns it.
// The bound objects are not owned; once one of them is gone the binding writes nothing.
class ZRCONTROLS_EXPORT ZrOneWayBinding : public QObject
{
    Q_OBJECT

public:
    using Adapter = std::function<QVariant(const QVariant &)>;

    static ZrOneWayBinding *New(QObject *source, const char *sourceProperty, QObject *destination,
                                const char *destinationProperty);
    static ZrOneWayBinding *WithAdapter(QObject *source, const char *sourceProperty, QObject *destination,
                                        const char *destinationProperty, Adapter adapter);
    ~ZrOneWayBinding() override;

    // On: the binding deletes itself later once the source or the destination is destroyed.
    void setAutodelete(bool autodelete);
    bool autodelete() const;

public slots:
    void removeBindingImmediatelyAndDeleteLater();
    void removeBindingImmediately();

private slots:
    void updateDestination();

private:
    ZrOneWayBinding(QObject *source, const char *sourceProperty, QObject *destination,
                    const char *destinationProperty, Adapter adapter);

    void initialize();
    void bindSourceToDestination();
    void unbindDestinationFromSource();
    QMetaMethod sourceNotifySignal() const;
    QMetaMethod destinationSlot() const;

    QPointer<QObject> m_source;
    QMetaProperty m_sourceProperty;
    QPointer<QObject> m_destination;
    QMetaProperty m_destinationProperty;
    Adapter m_adapter;
    QMetaObject::Connection m_notifyConnection;
    QMetaObject::Connection m_sourceDestroyedConnection;
    QMetaObject::Connection m_destinationDestroyedConnection;
};
