#pragma once

#include "ZrBaseExport.h"

#include <QEvent>

// Tells the program's own windows, through the application object, that a record of a
// repository was inserted, updated or deleted. The programs that broadcast and receive the
// events give the repository types and linked contexts their meaning.
class ZRBASE_EXPORT ZrApplicationRepositoryEvent : public QEvent
{
public:
    static constexpr int kEventType = QEvent::User + 257;

    enum RepositoryType : int {};
    enum RepositoryAction : int { Insert = 0, Update = 1, Delete = 2 };
    enum LinkedContext : int {};

    ZrApplicationRepositoryEvent(int key, RepositoryType type, RepositoryAction action, LinkedContext context,
                                 int contextKey);
    ZrApplicationRepositoryEvent(const ZrApplicationRepositoryEvent &other);
    ZrApplicationRepositoryEvent &operator=(const ZrApplicationRepositoryEvent &other);
    ~ZrApplicationRepositoryEvent() override;

    int key() const { return m_key; }
    RepositoryType repositoryType() const { return m_repositoryType; }
    RepositoryAction repositoryAction() const { return m_repositoryAction; }
    LinkedContext linkedContext() const { return m_linkedContext; }
    int linkedContextKey() const { return m_linkedContextKey; }

    // Post a new event to the application object; safe from any thread.
    static void BroadcastInsert(int key, RepositoryType type, LinkedContext context, int contextKey);
    static void BroadcastUpdate(int key, RepositoryType type, LinkedContext context, int contextKey);
    static void BroadcastDelete(int key, RepositoryType type, LinkedContext context, int contextKey);

private:
    static void broadcast(int key, RepositoryType type, RepositoryAction action, LinkedContext context,
                          int contextKey);

    int m_key;
    RepositoryType m_repositoryType;
    RepositoryAction m_repositoryAction;
    LinkedContext m_linkedContext;
    int m_linkedContextKey;
};
