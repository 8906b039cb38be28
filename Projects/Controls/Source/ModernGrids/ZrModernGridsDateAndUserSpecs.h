#pragma once

#include "ZrModernGridsHeaderSpecs.h"

#include "ZrCreateAndUpdateMetaData.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class ZrUserWithAliasAndName;

// Translation contexts of the bookkeeping column captions.
class ZRCONTROLS_EXPORT ZrCreationDateColumnTranslation : public QObject
{
    Q_OBJECT
};

class ZRCONTROLS_EXPORT ZrLastChangeDateColumnTranslation : public QObject
{
    Q_OBJECT
};

class ZRCONTROLS_EXPORT ZrUserCreatedColumnTranslation : public QObject
{
    Q_OBJECT
};

class ZRCONTROLS_EXPORT ZrUserLastChangedColumnTranslation : public QObject
{
    Q_OBJECT
};

namespace ZrModernGrids {

using DateFunction = std::function<QDateTime(const QVariant &)>;
using UserFunction = std::function<std::optional<std::shared_ptr<const ZrUserWithAliasAndName>>(const QVariant &)>;
using MetaDataFunction = std::function<ZrCreateAndUpdateMetaData(const QVariant &)>;

namespace Decorator {

// Bookkeeping columns: hidden by default, a translated caption, the value from the row item.
class ZRCONTROLS_EXPORT CreationDate : public Column
{
public:
    explicit CreationDate(DateFunction date, std::shared_ptr<Model> base = IdentityModel());
};

class ZRCONTROLS_EXPORT LastChangeDate : public Column
{
public:
    explicit LastChangeDate(DateFunction date, std::shared_ptr<Model> base = IdentityModel());
};

// The user as "name (alias)"; an empty cell when no user is known.
class ZRCONTROLS_EXPORT UserCreated : public Column
{
public:
    explicit UserCreated(UserFunction user, std::shared_ptr<Model> base = IdentityModel());
};

class ZRCONTROLS_EXPORT UserLastChanged : public Column
{
public:
    explicit UserLastChanged(UserFunction user, std::shared_ptr<Model> base = IdentityModel());
};

} // namespace Decorator

// The same columns, each picking its member from the row's whole bookkeeping record.
ZRCONTROLS_EXPORT std::shared_ptr<Model> CreationDate(MetaDataFunction metaData,
                                                      std::shared_ptr<Model> base = IdentityModel());
ZRCONTROLS_EXPORT std::shared_ptr<Model> LastChangeDate(MetaDataFunction metaData,
                                                        std::shared_ptr<Model> base = IdentityModel());
ZRCONTROLS_EXPORT std::shared_ptr<Model> UserCreated(MetaDataFunction metaData,
                                                     std::shared_ptr<Model> base = IdentityModel());
ZRCONTROLS_EXPORT std::shared_ptr<Model> UserLastChanged(MetaDataFunction metaData,
                                                         std::shared_ptr<Model> base = IdentityModel());

} // namespace ZrModernGrids
