/*
 * Assembles four bookkeeping columns from ready parts: the hidden state, a caption and a Data spec
 * for Qt::DisplayRole. On a read, Data passes the row item to the callable made by dateValue or
 * userValue, which turns the caller's typed result into a QVariant. The functions at the end start
 * from a metadata function and give each column a lambda that picks one member from the record.
 */
#include "ZrModernGridsDateAndUserSpecs.h"

#include "ZrModernGridsDataSpecs.h"
#include "ZrUserWithAliasAndName.h"

using namespace ZrModernGrids;

namespace {

// An invalid QDateTime still becomes a valid QVariant that holds it, unlike a missing user, which
// becomes an invalid QVariant.
Decorator::Data::ValueFunction dateValue(DateFunction date)
{
    return [date](const QVariant &item) { return QVariant(date(item)); };
}

Decorator::Data::ValueFunction userValue(UserFunction user)
{
    return [user](const QVariant &item) {
        const std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> found = user(item);
        // An optional that has a value must hold a non-null pointer, because it is dereferenced
        // without a further test. An empty optional is the way to report no user.
        return found ? QVariant((*found)->nameAndAlias()) : QVariant();
    };
}

} // namespace

// tr() runs while the spec is built, so the caption text is fixed in the language of that moment.
// The class in front of tr() is the translation context, so renaming it loses the existing
// translations.
Decorator::CreationDate::CreationDate(DateFunction date, std::shared_ptr<Model> base)
    : Column({std::make_shared<Hidden>(),
              std::make_shared<Header>(ZrCreationDateColumnTranslation::tr("Creation date")),
              std::make_shared<Data>(Qt::DisplayRole, dateValue(std::move(date)))},
             std::move(base))
{
}

Decorator::LastChangeDate::LastChangeDate(DateFunction date, std::shared_ptr<Model> base)
    : Column({std::make_shared<Hidden>(),
              std::make_shared<Header>(ZrLastChangeDateColumnTranslation::tr("Last change date")),
              std::make_shared<Data>(Qt::DisplayRole, dateValue(std::move(date)))},
             std::move(base))
{
}

Decorator::UserCreated::UserCreated(UserFunction user, std::shared_ptr<Model> base)
    : Column({std::make_shared<Hidden>(),
              std::make_shared<Header>(ZrUserCreatedColumnTranslation::tr("User created")),
              std::make_shared<Data>(Qt::DisplayRole, userValue(std::move(user)))},
             std::move(base))
{
}

Decorator::UserLastChanged::UserLastChanged(UserFunction user, std::shared_ptr<Model> base)
    : Column({std::make_shared<Hidden>(),
              std::make_shared<Header>(ZrUserLastChangedColumnTranslation::tr("User last changed")),
              std::make_shared<Data>(Qt::DisplayRole, userValue(std::move(user)))},
             std::move(base))
{
}

// The metadata function runs again for each value computed, though one member is used. The lambda
// returns that member by value, so it outlives the temporary record.
std::shared_ptr<Model> ZrModernGrids::CreationDate(MetaDataFunction metaData, std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::CreationDate>(
        [metaData](const QVariant &item) { return metaData(item).creationDate; }, std::move(base));
}

std::shared_ptr<Model> ZrModernGrids::LastChangeDate(MetaDataFunction metaData, std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::LastChangeDate>(
        [metaData](const QVariant &item) { return metaData(item).lastChangeDate; }, std::move(base));
}

std::shared_ptr<Model> ZrModernGrids::UserCreated(MetaDataFunction metaData, std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::UserCreated>(
        [metaData](const QVariant &item) { return metaData(item).userCreated; }, std::move(base));
}

std::shared_ptr<Model> ZrModernGrids::UserLastChanged(MetaDataFunction metaData, std::shared_ptr<Model> base)
{
    return std::make_shared<Decorator::UserLastChanged>(
        [metaData](const QVariant &item) { return metaData(item).userLastChanged; }, std::move(base));
}
