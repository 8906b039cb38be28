#pragma once

#include "ZrControlsExport.h"

#include <QStyledItemDelegate>

#include <memory>

class QTreeView;

// Item flags above Qt's own.
enum ZrItemFlag : int {
    // The check indicator is drawn as a radio button.
    ItemIsCheckableRadio = 0x200,
    // The cell is drawn as disabled.
    ItemIsShownDisabled = 0x400,
};

// The item delegate of the suite's views: the native item look plus light grid lines, a row of
// additional icons (a QList<ZrIcon> under Qt::UserRole + 23), radio-button check marks and one
// fixed row height.
class ZRCONTROLS_EXPORT ZrStyledItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ZrStyledItemDelegate(QObject *parent = nullptr);
    ~ZrStyledItemDelegate() override;

    // True when the value changed; neither repaints nor signals.
    bool setShowGrid(bool show);
    bool getShowGrid() const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    virtual void retranslateUi();

private:
    // Never shown: the widget of every style call, whatever view the delegate serves.
    std::unique_ptr<QTreeView> m_styleView;
    bool m_showGrid = true;
};
