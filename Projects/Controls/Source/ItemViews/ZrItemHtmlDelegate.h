#pragma once

#include "ZrControlsExport.h"

#include <QItemDelegate>
#include <QTextDocument>

// Renders a cell's display text as HTML, as given: models that put outside text into the
// markup escape it. Black text, white when selected in an active window.
class ZRCONTROLS_EXPORT ZrItemHtmlDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit ZrItemHtmlDelegate(QObject *parent = nullptr);
    ~ZrItemHtmlDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // One document serves every cell.
    mutable QTextDocument m_document;
};
