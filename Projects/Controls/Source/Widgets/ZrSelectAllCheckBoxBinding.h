#pragma once

#include "ZrControlsExport.h"

#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <set>

class QCheckBox;

// Ties a select-all box to other check boxes: the master checks or unchecks them all and shows
// checked, unchecked or partially checked as they change. No box is owned; a destroyed box
// leaves the set, a destroyed master is left alone.
class ZRCONTROLS_EXPORT ZrSelectAllCheckBoxBinding : public QObject
{
    Q_OBJECT

public:
    ZrSelectAllCheckBoxBinding(QCheckBox &master, QObject *parent);
    ~ZrSelectAllCheckBoxBinding() override;

    // Changes no check state; the master and a bound box are refused.
    void bindCheckBox(QCheckBox *box);
    void unbindCheckBox(QCheckBox *box);
    bool isBound(QCheckBox *box) const;

private slots:
    void updateCheckedState();
    void updateCheckStateOfBoundCheckBoxes();

private:
    void addConnectionsToBoundedCheckBoxes();
    void removeConnectionsToBoundedCheckBoxes();
    void addInternalConnections();
    void removeInternalConnections();
    void determineCheckStateOfBoundCheckBoxes(bool &anyChecked, bool &anyUnchecked) const;
    void updateCheckState(bool anyChecked, bool anyUnchecked);
    void forget(QObject *box);

    QPointer<QCheckBox> m_master;
    // Ordered by address; the keys are never used once their box is gone.
    std::set<QCheckBox *> m_boxes;
    QMap<QObject *, QMetaObject::Connection> m_destroyedConnections;
};
