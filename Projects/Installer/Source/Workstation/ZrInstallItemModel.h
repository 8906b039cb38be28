#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrInstallationInfo.h"

#include <QAbstractListModel>
#include <QString>

namespace Setup {
class ZrSettings;
}

// The installations the wizard state found, one HTML block per row (logo, name, paths and
// services) for ZrItemHtmlDelegate. Reads the wizard state's list on every call and never
// changes it.
class CORVELLAINSTALLERLIB_EXPORT ZrInstallItemModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The settings must outlive the model.
    explicit ZrInstallItemModel(Setup::ZrSettings *settings, QObject *parent = nullptr);
    ~ZrInstallItemModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Field 0 display name, 1 program path, 2 AppData path, 3 database path, 4 server share,
    // 5 workstation local path; empty for any other row or field.
    QString installationValue(int row, int field) const;
    // The program path of the row inside the wizard state's list; null outside the list.
    const QString *installationAt(int row) const;
    // A copy of the row's record; an empty record outside the list.
    ZrInstallationInfo installationForIndex(const QModelIndex &index) const;
    int installationCount() const;

    // Empty when the wizard state held no installation at construction.
    const QString &itemTemplate() const { return m_itemTemplate; }

signals:
    void noExistingInstallation();

private:
    QString m_itemTemplate;
    Setup::ZrSettings *m_settings;
};
