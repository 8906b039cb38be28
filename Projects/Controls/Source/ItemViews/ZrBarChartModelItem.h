#pragma once

#include "ZrControlsExport.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

class ZrBarChartModelBar;

// One row of a bar chart: a description and the bars it owns. Hidden bars count out of the
// bar count, so with hidden bars the last bars of the list are out of reach.
class ZRCONTROLS_EXPORT ZrBarChartModelItem : public QObject
{
    Q_OBJECT

public:
    explicit ZrBarChartModelItem(QObject *parent = nullptr);
    ~ZrBarChartModelItem() override;

    ZrBarChartModelBar *addBar();
    ZrBarChartModelBar *addBar(const QColor &color);
    ZrBarChartModelBar *addBar(const QColor &color, const QString &description);
    ZrBarChartModelBar *addBar(const QColor &color, const QString &description, int value);
    ZrBarChartModelBar *addBar(const QColor &color, const QString &description, int value, int total);

    // Visible bars.
    int barCount() const;
    ZrBarChartModelBar *barAt(int index);
    // The caller owns the bar.
    ZrBarChartModelBar *takeAt(int index);

    const QString &itemDescription() const;
    void setItemDescription(const QString &description);

private:
    QString m_description;
    QList<ZrBarChartModelBar *> m_bars;
};
