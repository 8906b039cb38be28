/*
 * Declares a model base that adds non-const reading hooks, guarded change notifications and tree
 * walks to QAbstractItemModel. Qt calls the const data and mimeData, which forward to the
 * non-const virtuals of the subclass. The protected wrappers come in begin and end pairs that
 * share the private reset depth and pending flags. The static walks accept other models too, and
 * the list and table bases use the integrity check that way.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QAbstractItemModel>

#include <functional>

class QMimeData;

using ZrModelIndexVisitor = std::function<bool(const QModelIndex &)>;

// Base of the suite's item models. Subclasses implement the non-const data; structural changes
// go through the Internal wrappers, which drop row and data notifications inside a reset bracket.
class ZRCONTROLS_EXPORT ZrAbstractItemModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit ZrAbstractItemModel(QObject *parent = nullptr);
    ~ZrAbstractItemModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

    // Has no default role, so data(index) picks the const overload. An override in a subclass
    // hides that overload for calls through the subclass type unless a using declaration brings it
    // back.
    virtual QVariant data(const QModelIndex &index, int role) = 0;
    virtual QMimeData *mimeData(const QModelIndexList &indexes);
    virtual void retranslateUi();

    bool forEachModelIndexRecursively(const ZrModelIndexVisitor &visitor, const QModelIndex &parent) const;
    bool forEachModelIndexOfColumnRecursively(const ZrModelIndexVisitor &visitor, const QModelIndex &parent,
                                              int column) const;

    // Pass an invalid index to check the whole model.
    static bool CheckIntegrityRecursive(const QAbstractItemModel &model, const QModelIndex &index);
    // Direct children only.
    static bool ForEachModelIndex(const QAbstractItemModel &model, const ZrModelIndexVisitor &visitor,
                                  const QModelIndex &parent);
    static bool ForEachModelIndexRecursively(const QAbstractItemModel &model, const ZrModelIndexVisitor &visitor,
                                             const QModelIndex &parent);
    static bool ForEachModelIndexOfColumn(const QAbstractItemModel &model, const ZrModelIndexVisitor &visitor,
                                          const QModelIndex &parent, int column);
    // Also returns false when a level with rows lacks the column.
    static bool ForEachModelIndexOfColumnRecursively(const QAbstractItemModel &model,
                                                     const ZrModelIndexVisitor &visitor,
                                                     const QModelIndex &parent, int column);

public slots:
    void checkIntegrity();

protected:
    // Each returns true when the Qt notification was sent.
    bool beginResetModelInternal();
    bool endResetModelInternal();
    bool beginInsertRowsInternal(const QModelIndex &parent, int first, int last);
    bool endInsertRowsInternal();
    bool beginRemoveRowsInternal(const QModelIndex &parent, int first, int last);
    bool endRemoveRowsInternal();
    bool beginMoveRowsInternal(const QModelIndex &sourceParent, int first, int last,
                               const QModelIndex &destinationParent, int destinationRow);
    bool endMoveRowsInternal();
    bool dataChangedInternal(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                             const QVector<int> &roles = QVector<int>());

private:
    // Number of open reset brackets; above zero the other wrappers send nothing.
    int m_resetDepth = 0;
    // True between a begin that was sent and its end; the next two do the same for removes and
    // moves.
    bool m_insertPending = false;
    bool m_removePending = false;
    bool m_movePending = false;
};
