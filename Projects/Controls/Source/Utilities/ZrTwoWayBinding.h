#pragma once

#include "ZrControlsExport.h"
#include "ZrOneWayBinding.h"

#include <QObject>
#include <QPointer>

// Binds two properties both ways through two one-way bindings; the source's value wins at
// creation. A child of the source object.
class ZRCONTROLS_EXPORT ZrTwoWayBinding : public QObject
{
    Q_OBJECT

public:
    static ZrTwoWayBinding *New(QObject *source, const char *sourceProperty, QObject *destination,
                                const char *destinationProperty);
    ~ZrTwoWayBinding() override;

    // On: the binding deletes itself later once the source or the destination is destroyed.
    void setAutodelete(bool autodelete);
    bool autodelete() const;

public slots:
    void removeBindingImmediatelyAndDeleteLater();
    void removeBindingImmediately();

private:
    ZrTwoWayBinding(QObject *source, const char *sourceProperty, QObject *destination,
                    const char *destinationProperty, ZrOneWayBinding::Adapter forwardAdapter,
                    ZrOneWayBinding::Adapter backwardAdapter);

    ZrOneWayBinding *m_forwardBinding;
    ZrOneWayBinding *m_backwardBinding;
    QPointer<QObject> m_source;
    QPointer<QObject> m_destination;
    QMetaObject::Connection m_sourceDestroyedConnection;
    QMetaObject::Connection m_destinationDestroyedConnection;
};
