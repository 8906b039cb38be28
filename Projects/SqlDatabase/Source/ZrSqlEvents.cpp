/*
 * Public face of an event listener that passes each call to a private ZrSqlEventsImpl, which does
 * nothing until init has bound it to a connection. Postings come back as that object's eventRaised
 * and are emitted again here.
 */
#include "ZrSqlEvents.h"

#include "ZrSqlDatabase.h"
#include "ZrSqlDatabaseImpl.h"
#include "ZrSqlEventsImpl.h"

ZrSqlEvents::ZrSqlEvents(ZrSqlDatabase &aDatabase, QObject *aParent) : ZrSqlEvents(aParent)
{
    init(aDatabase);
}

ZrSqlEvents::ZrSqlEvents(QObject *aParent) : QObject(aParent), m_impl(new ZrSqlEventsImpl(this))
{
    // Direct, so a posting is re-emitted within the same call.
    connect(m_impl, &ZrSqlEventsImpl::eventRaised, this, &ZrSqlEvents::eventRaised,
            Qt::DirectConnection);
}

ZrSqlEvents::~ZrSqlEvents()
{
    // Deleted ahead of QObject's child cleanup; a bound listener waits here for the worker to
    // release its event object.
    delete m_impl;
}

void ZrSqlEvents::setupConnects()
{
}

void ZrSqlEvents::init(ZrSqlDatabase &aDatabase)
{
    // A connection made without settings has no implementation yet: stay unbound.
    if (ZrSqlDatabaseImpl *database = aDatabase.impl())
        m_impl->init(*database);
}

void ZrSqlEvents::add(QString aEventName)
{
    m_impl->add(aEventName);
}

void ZrSqlEvents::drop(QString aEventName)
{
    m_impl->drop(aEventName);
}

void ZrSqlEvents::list(QStringList &aList)
{
    m_impl->list(&aList);
}

void ZrSqlEvents::clear()
{
    m_impl->clear();
}

void ZrSqlEvents::dispatch()
{
    m_impl->dispatch();
}
