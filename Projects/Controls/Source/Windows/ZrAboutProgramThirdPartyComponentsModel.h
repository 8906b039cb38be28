#pragma once

#include "ZrControlsExport.h"
#include "ZrThirdPartyComponent.h"

#include <QAbstractListModel>
#include <QList>

// The components of the about window in four columns: name, version, publisher, web site.
class ZRCONTROLS_EXPORT ZrAboutProgramThirdPartyComponentsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ZrAboutProgramThirdPartyComponentsModel(QObject *parent = nullptr);
    ~ZrAboutProgramThirdPartyComponentsModel() override;

    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void clear();
    // Keeps a copy.
    void addComponent(const ZrThirdPartyComponent &component);
    // The row must exist.
    const ZrThirdPartyComponent &componentAt(int row) const;

private:
    QList<ZrThirdPartyComponent> m_components;
};
