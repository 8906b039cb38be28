#pragma once

#include "ZrCollectionPage.h"
#include "ZrTask.h"

#include <QVariant>

#include <optional>

// A source of items that hands them out page by page, asynchronously; supplied by the
// application.
template <typename Items>
class ZrPagedCollection
{
public:
    virtual ~ZrPagedCollection() = default;
    // The items of positions first to last of the page, both inclusive.
    virtual ZrTask<Items> fetchPage(const std::optional<ZrCollectionPage> &page, const QVariant &filterAttributes,
                                    const QVariant &sortAttributes) = 0;
};
