#pragma once

#include "ZrControlsExport.h"
#include "ZrReadRepository.h"

#include <QObject>
#include <QVariant>

#include <memory>

class ZrItemView;

// Loads all items of a read repository into a view; an empty result clears the view.
class ZRCONTROLS_EXPORT ZrItemReadViewModel : public QObject
{
    Q_OBJECT

public:
    ZrItemReadViewModel(ZrItemView *view, const std::shared_ptr<ZrReadRepository<QVariant>> &repository,
                        QObject *parent);
    ~ZrItemReadViewModel() override;

    void setItemRole(int role);

public slots:
    void load();

private:
    int m_itemRole = Qt::UserRole;
    ZrItemView *m_view;
    std::shared_ptr<ZrReadRepository<QVariant>> m_repository;
};
