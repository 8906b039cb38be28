#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QDomDocument>
#include <QDomNode>
#include <QString>
#include <QStringList>

// The database browser's list of servers and databases ("fr_databases.conf") for connection
// strings "host/port:path"; strings lacking a part are skipped. Servers in order of host, then
// port as text; databases numbered from 1 over the document.
CORVELLAINSTALLERLIB_EXPORT QDomDocument BuildFlamerobinConfigDocument(const QStringList &connectionStrings);
// Appends one server element with its databases, numbered on from counter.
CORVELLAINSTALLERLIB_EXPORT void AppendFlamerobinServer(int &counter, QDomNode &parent, const QString &host,
                                                        const QString &port, const QStringList &databases);
// Appends <tag>text</tag> as the parent's last child.
CORVELLAINSTALLERLIB_EXPORT void AppendTextElement(QDomNode &parent, const QString &tag, const QString &text);
