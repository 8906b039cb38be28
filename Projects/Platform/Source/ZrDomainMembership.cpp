/*
 * Reads the stored "domain" document into a name and join status, falling back to a workgroup when
 * it is empty. A failed read leaves both outputs untouched.
 */
#include "ZrDomainMembership.h"

#include "ZrStateStore.h"

uint32_t ZrDomainMembership::joinInformation(QString *name, uint32_t *status)
{
    QJsonObject document;
    if (const uint32_t code = ZrStateStore::read(ZrStateStore::Machine, QStringLiteral("domain"), &document))
        return code;
    if (document.isEmpty()) {
        *name = QStringLiteral("WORKGROUP");
        *status = WorkgroupName;
        return 0;
    }
    *name = document.value(QStringLiteral("name")).toString();
    *status = uint32_t(document.value(QStringLiteral("status")).toInt(Unknown));
    return 0;
}
