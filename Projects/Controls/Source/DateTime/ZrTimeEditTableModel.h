#pragma once

#include "ZrAbstractItemModel.h"

#include <QTime>

// The cells of one grid of the time picker: mode 0 the 24 hours (2 x 12), mode 1 the minutes in
// steps of 5 (2 x 6), mode 2 every minute (12 x 5). Internal to the library.
class ZrTimeEditTableModel : public ZrAbstractItemModel
{
    Q_OBJECT

public:
    // The cell's value (hour or minute) as an integer.
    static constexpr int ValueRole = Qt::UserRole + 24;

    explicit ZrTimeEditTableModel(int mode, QObject *parent = nullptr);
    ~ZrTimeEditTableModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    using ZrAbstractItemModel::data;
    QVariant data(const QModelIndex &index, int role) override;

    // False when unchanged; otherwise the model is reset around the change.
    bool setMode(int mode);
    int mode() const;

    // The cell of the time's hour (mode 0) or minute; a minute between two steps gives the step
    // below it. Invalid for an invalid time.
    QModelIndex indexOfTime(const QTime &time) const;

private:
    int valueAt(int row, int column) const;

    int m_mode;
};
