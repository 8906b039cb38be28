#pragma once

#include "ZrControlsExport.h"

#include <QAbstractListModel>

// The horizontal header of a model as a list: row r holds the header data of section r.
class ZRCONTROLS_EXPORT ZrHeaderCaptionItemModel : public QAbstractListModel
{
    Q_OBJECT

public:
    ZrHeaderCaptionItemModel(QAbstractItemModel *source, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private slots:
    void resetData();

private:
    QAbstractItemModel *m_source;
};
