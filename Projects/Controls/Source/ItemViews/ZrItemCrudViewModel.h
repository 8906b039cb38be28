#pragma once

#include "ZrControlsExport.h"
#include "ZrWriteRepository.h"

#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class ZrCustomParentForModalChilds;
class ZrItemView;

// Adds, edits and removes the items of a view through an edit function and a write repository.
class ZRCONTROLS_EXPORT ZrItemCrudViewModel : public QObject
{
    Q_OBJECT

public:
    // Called with nothing for a new item, with the current item to change it; nothing back
    // ends the operation.
    using EditFunction = std::function<std::optional<QVariant>(std::optional<QVariant>)>;

    ZrItemCrudViewModel(ZrItemView *view, const std::shared_ptr<ZrWriteRepository<QVariant>> &repository,
                        const EditFunction &editFunction, QObject *parent);
    ~ZrItemCrudViewModel() override;

    void setCustomParentForModalChilds(ZrCustomParentForModalChilds *parent);
    void setItemRole(int role);

public slots:
    void add();
    // Both act on the selected rows; a view without a model has none.
    void edit();
    void remove();

private:
    int m_itemRole = Qt::UserRole;
    ZrItemView *m_view;
    ZrCustomParentForModalChilds *m_customParent = nullptr;
    std::shared_ptr<ZrWriteRepository<QVariant>> m_repository;
    EditFunction m_editFunction;
};
