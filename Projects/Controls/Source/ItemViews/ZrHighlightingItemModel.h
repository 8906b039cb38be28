#pragma once

#include "ZrControlsExport.h"

#include <QColor>
#include <QIdentityProxyModel>

// Gives items whose display text contains a pattern (ignoring case) a background colour.
class ZRCONTROLS_EXPORT ZrHighlightingItemModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit ZrHighlightingItemModel(const QColor &highlightingColor, QObject *parent = nullptr);
    ~ZrHighlightingItemModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

public slots:
    void setPatternForHighlighting(QString pattern);
    void setColorForHighlighting(QColor highlightingColor);

private:
    QString m_pattern;
    QColor m_highlightingColor;
};
