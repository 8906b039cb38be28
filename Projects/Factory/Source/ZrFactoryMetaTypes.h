#pragma once

#include "ZrFactoryExport.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Registers with Qt's meta-type system the fixed-width integer names ("uint8_t" … "int64_t") as
// aliases of the built-in integer types, and the converters between QJsonValue and the optional
// types below and QList<QString>: JSON null and undefined are an empty optional. A converter
// that other code registered first for the same pair stays in force. Run once, by the first
// ZrFactoryType::instance().
ZRFACTORY_EXPORT void registerFactoryMetaTypes();

// The optional value types are metatypes under exactly the name "std::optional<TYPE>", their
// ids made on first use.
#define ZR_DECLARE_FACTORY_OPTIONAL(TYPE)                                                          \
    QT_BEGIN_NAMESPACE                                                                             \
    template <>                                                                                    \
    struct ZRFACTORY_EXPORT QMetaTypeId<std::optional<TYPE>>                                       \
    {                                                                                              \
        enum { Defined = 1 };                                                                      \
        static int qt_metatype_id();                                                               \
    };                                                                                             \
    QT_END_NAMESPACE

ZR_DECLARE_FACTORY_OPTIONAL(QJsonValue)
ZR_DECLARE_FACTORY_OPTIONAL(QJsonObject)
ZR_DECLARE_FACTORY_OPTIONAL(QVariant)
ZR_DECLARE_FACTORY_OPTIONAL(QString)
ZR_DECLARE_FACTORY_OPTIONAL(int)
ZR_DECLARE_FACTORY_OPTIONAL(qint64)
ZR_DECLARE_FACTORY_OPTIONAL(double)
ZR_DECLARE_FACTORY_OPTIONAL(bool)
ZR_DECLARE_FACTORY_OPTIONAL(QList<QString>)
ZR_DECLARE_FACTORY_OPTIONAL(QStringList)
