#pragma once

#include "ZrControlsExport.h"

#include <QWidget>

class QAbstractItemModel;
class QComboBox;
class ZrRoleValueExistsFilterProxyModel;

// The column captions of a model with "All" first; the key column is the chosen source column
// (-1 for all).
class ZRCONTROLS_EXPORT ZrHeaderSelectionComboBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int keyColumn READ keyColumn NOTIFY keyColumnChanged)

public:
    explicit ZrHeaderSelectionComboBox(QWidget *parent = nullptr);
    ZrHeaderSelectionComboBox(QAbstractItemModel *source, QWidget *parent);
    ZrHeaderSelectionComboBox(int role, QAbstractItemModel *source, QWidget *parent);
    ~ZrHeaderSelectionComboBox() override;

    // Lists only the columns whose header data for the role is valid.
    void setSource(int role, QAbstractItemModel *source);
    int keyColumn() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QAbstractItemModel *model() const;

signals:
    void keyColumnChanged(int aKeyColumn);

public slots:
    void setSource(QAbstractItemModel *dataModel);

private slots:
    void updateKeyColumn();
    void initializeCurrentIndex();

private:
    void makeModels(QAbstractItemModel *source, const int *role);

    QComboBox *m_comboBox;
    QObject *m_modelOwner = nullptr;
    ZrRoleValueExistsFilterProxyModel *m_roleFilter = nullptr;
};
