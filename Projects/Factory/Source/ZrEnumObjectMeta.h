#pragma once

#include "ZrFactoryExport.h"

#include <QSet>
#include <QString>

// An enum type: its type id and the functions that list its values and turn a value into text
// and back.
class ZRFACTORY_EXPORT ZrEnumObjectMeta
{
public:
    using ValuesFunction = QSet<int> (*)();
    using ToStringFunction = QString (*)(int);
    using FromStringFunction = int (*)(const QString &);

    // Type id 0 and no functions.
    ZrEnumObjectMeta();
    ZrEnumObjectMeta(int typeId, ValuesFunction &&values, ToStringFunction &&toString,
                     FromStringFunction &&fromString);
    ZrEnumObjectMeta(const ZrEnumObjectMeta &other);
    ZrEnumObjectMeta(ZrEnumObjectMeta &&other) noexcept;
    ZrEnumObjectMeta &operator=(ZrEnumObjectMeta &&other) noexcept;
    ZrEnumObjectMeta &operator=(const ZrEnumObjectMeta &other) = delete;
    ~ZrEnumObjectMeta();

    // What the functions answer; without functions an empty set, a null string and 0.
    QSet<int> getValues() const;
    QString toString(int value) const;
    int fromString(const QString &text);

private:
    int m_typeId = 0;
    ValuesFunction m_values = nullptr;
    ToStringFunction m_toString = nullptr;
    FromStringFunction m_fromString = nullptr;
};
