#pragma once

#include "ZrBaseExport.h"
#include "ZrCommonColors.h"

#include <memory>

class ZrSqlEntitiesBuilder;
class ZrSqlEntityDatabase;
class ZrSqlEntityStructure;

// The common colours stored in sys_colors; an identifier without a row gives an invalid colour.
// Every call reads the database.
class ZRBASE_EXPORT ZrSqlCommonColors : public ZrCommonColors
{
public:
    explicit ZrSqlCommonColors(const std::shared_ptr<ZrSqlEntityDatabase> &aDatabase);
    ZrSqlCommonColors(const ZrSqlCommonColors &) = default;
    ZrSqlCommonColors(ZrSqlCommonColors &&) = default;
    ~ZrSqlCommonColors() override;

    QColor alternativeRowColor1() override;
    QColor alternativeRowColor2() override;
    QColor selectionInList() override;
    QColor deletedData() override;
    QColor highlightingInList() override;
    QColor postedItemsInDocument() override;
    QColor trafficlightRed() override;
    QColor trafficlightYellow() override;
    QColor trafficlightGreen() override;
    QColor highlightingInInput() override;
    QColor highlightingInStatus() override;

private:
    QColor color(int aId);

    std::shared_ptr<ZrSqlEntityDatabase> database;
};

// sys_colors as an entity: 0 systemId, 1 id_color, 2 creationdate, 3 lastchangedate,
// 4 usercreated and 5 userlastchanged (one-to-one to sys_users). Built once.
ZRBASE_EXPORT std::shared_ptr<const ZrSqlEntityStructure> SqlCommonColorStructure();
ZRBASE_EXPORT ZrSqlEntitiesBuilder SqlCommonColorEntityBuilder();
