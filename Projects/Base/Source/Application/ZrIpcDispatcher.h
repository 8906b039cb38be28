#pragma once

#include "ZrBaseExport.h"

#include <QList>
#include <QString>

// Asks the roradi program, over the application object's IPC, to open an address, event,
// history entry, to-do or project, or to complete an entry. A key 0 or an empty list sends nothing.
class ZRBASE_EXPORT ZrIpcDispatcher
{
public:
    void CompleteEntry(int key, int key2);
    void EditAddress(int id);
    void EditAddresses(const QList<int> &ids);
    void EditEvent(int key);
    void EditProtocol(int key);
    void EditTodo(int key);
    void ShowProjects(const QList<int> &ids);

private:
    void callFunctionWithInteger(int value, const char *command);
    void callFunctionWithString(const QString &value, const char *command);
};
