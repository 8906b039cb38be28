#pragma once

#include "ZrBaseExport.h"
#include "ZrPriceTime.h"

#include <QString>

// A rate per time unit with a comment: the average wage, or one contribution margin (id 1 to 3).
class ZRBASE_EXPORT ZrAverageWage : public ZrPriceTime
{
public:
    ZrAverageWage();
    ZrAverageWage(const ZrAverageWage &) = default;
    ZrAverageWage(ZrAverageWage &&) = default;
    ZrAverageWage &operator=(const ZrAverageWage &) = default;
    ZrAverageWage &operator=(ZrAverageWage &&) = default;
    ~ZrAverageWage();

    QString getComment() const { return m_comment; }
    void setComment(const QString &comment) { m_comment = comment; }
    int getId() const { return m_id; }
    void setId(int id) { m_id = id; }

    // Comment, currency, exact price and time unit, in this order; the id is not compared.
    static bool compareAverageWage(const ZrAverageWage &a, const ZrAverageWage &b);

private:
    QString m_comment;
    int m_id = 0;
};
