/*
 * Keeps a master check box and a set of bound boxes in step in both directions. A toggled box
 * leads to a recount that sets the master; a changed master is copied to the bound boxes. Each
 * direction cuts the connections of the other while it writes, so that its own changes do not come
 * back as new input.
 */
#include "ZrSelectAllCheckBoxBinding.h"

#include <QCheckBox>

ZrSelectAllCheckBoxBinding::ZrSelectAllCheckBoxBinding(QCheckBox &master, QObject *parent)
    : QObject(parent)
    , m_master(&master)
{
    addInternalConnections();
}

ZrSelectAllCheckBoxBinding::~ZrSelectAllCheckBoxBinding() = default;

void ZrSelectAllCheckBoxBinding::bindCheckBox(QCheckBox *box)
{
    // Refusing a box already in the set keeps it from being connected twice.
    if (!box || box == m_master || m_boxes.count(box))
        return;
    m_boxes.insert(box);
    connect(box, &QCheckBox::toggled, this, &ZrSelectAllCheckBoxBinding::updateCheckedState);
    // The handle is kept so that unbinding can cut exactly this connection.
    m_destroyedConnections.insert(box, connect(box, &QObject::destroyed, this, &ZrSelectAllCheckBoxBinding::forget));
}

void ZrSelectAllCheckBoxBinding::unbindCheckBox(QCheckBox *box)
{
    if (!box || !m_boxes.count(box))
        return;
    // The master is not recounted here and keeps its state until a remaining box changes.
    disconnect(box, &QCheckBox::toggled, this, &ZrSelectAllCheckBoxBinding::updateCheckedState);
    disconnect(m_destroyedConnections.take(box));
    m_boxes.erase(box);
}

bool ZrSelectAllCheckBoxBinding::isBound(QCheckBox *box) const
{
    return m_boxes.count(box) > 0;
}

void ZrSelectAllCheckBoxBinding::forget(QObject *box)
{
    m_destroyedConnections.remove(box);
    // The box is past its QCheckBox part here: compare addresses, never cast.
    for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it) {
        if (static_cast<QObject *>(*it) == box) {
            m_boxes.erase(it);
            break;
        }
    }
    // The lost box may have decided the state: with one checked and one unchecked box, losing the
    // unchecked one turns the master from partial to checked.
    updateCheckedState();
}

void ZrSelectAllCheckBoxBinding::updateCheckedState()
{
    bool anyChecked = false;
    bool anyUnchecked = false;
    determineCheckStateOfBoundCheckBoxes(anyChecked, anyUnchecked);
    // Without this, a partial master would count as checked in the other slot: one checked box out
    // of two would end with both checked.
    removeInternalConnections();
    updateCheckState(anyChecked, anyUnchecked);
    addInternalConnections();
}

void ZrSelectAllCheckBoxBinding::updateCheckStateOfBoundCheckBoxes()
{
    if (!m_master)
        return;
    // isChecked() is also true for a partially checked box. Once the master has been partial, a
    // click on it when unchecked leads to partial first, and the next step turns that into
    // checked.
    const bool checked = m_master->isChecked();
    if (checked)
        m_master->setCheckState(Qt::Checked);
    // Otherwise the first of three boxes to be checked would trigger a recount and turn the master
    // partial midway.
    removeConnectionsToBoundedCheckBoxes();
    for (QCheckBox *box : m_boxes)
        box->setChecked(checked);
    addConnectionsToBoundedCheckBoxes();
}

void ZrSelectAllCheckBoxBinding::addConnectionsToBoundedCheckBoxes()
{
    for (QCheckBox *box : m_boxes)
        connect(box, &QCheckBox::toggled, this, &ZrSelectAllCheckBoxBinding::updateCheckedState);
}

void ZrSelectAllCheckBoxBinding::removeConnectionsToBoundedCheckBoxes()
{
    for (QCheckBox *box : m_boxes)
        disconnect(box, &QCheckBox::toggled, this, &ZrSelectAllCheckBoxBinding::updateCheckedState);
}

void ZrSelectAllCheckBoxBinding::addInternalConnections()
{
    if (m_master)
        connect(m_master, &QCheckBox::stateChanged, this,
                &ZrSelectAllCheckBoxBinding::updateCheckStateOfBoundCheckBoxes);
}

void ZrSelectAllCheckBoxBinding::removeInternalConnections()
{
    // The master is held by a QPointer, which turns null when the box is destroyed.
    if (m_master)
        disconnect(m_master, &QCheckBox::stateChanged, this,
                   &ZrSelectAllCheckBoxBinding::updateCheckStateOfBoundCheckBoxes);
}

void ZrSelectAllCheckBoxBinding::determineCheckStateOfBoundCheckBoxes(bool &anyChecked, bool &anyUnchecked) const
{
    // The flags are only ever raised here, so the caller must pass both in as false.
    for (const QCheckBox *box : m_boxes) {
        if (box->isChecked())
            anyChecked = true;
        else
            anyUnchecked = true;
        if (anyChecked && anyUnchecked)
            break;
    }
}

void ZrSelectAllCheckBoxBinding::updateCheckState(bool anyChecked, bool anyUnchecked)
{
    if (!m_master)
        return;
    // With no bound boxes both flags are false, no branch applies and the master stays as it is.
    if (anyChecked && anyUnchecked)
        m_master->setCheckState(Qt::PartiallyChecked);
    else if (anyChecked)
        m_master->setCheckState(Qt::Checked);
    else if (anyUnchecked)
        m_master->setCheckState(Qt::Unchecked);
}
