#pragma once

#include "ZrBaseExport.h"

#include <QItemSelection>
#include <QModelIndex>
#include <QObject>
#include <QSet>
#include <QVariant>

#include <functional>

// The marked rows of an item view, kept apart from its selection. A mark belongs to a key made
// from the value of the row's column 0 under the item data role, so marks outlive sorting and
// reloading; after selectAll only the unmarked exceptions are kept. Every slot ends with the
// five state signals, whether or not anything changed.
class ZRBASE_EXPORT ZrItemMultiMarkSelectionModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY anySelected)
    Q_PROPERTY(bool hasOneSelection READ hasOneSelection NOTIFY oneSelected)
    Q_PROPERTY(bool hasMultipleSelections READ hasMultipleSelections NOTIFY multipleSelected)
    Q_PROPERTY(int size READ size NOTIFY selectionChanged)

public:
    ZrItemMultiMarkSelectionModel(unsigned int maximumCount, int itemDataRole, QObject *parent);
    explicit ZrItemMultiMarkSelectionModel(QObject *parent = nullptr);

    bool isSelected(const QModelIndex &index) const;
    // Below 0 when the maximum count is smaller than the number of exceptions.
    int size() const;
    bool hasSelection() const { return size() > 0; }
    bool hasOneSelection() const { return size() == 1; }
    bool hasMultipleSelections() const { return size() > 1; }

    // Marks made before keep their keys.
    void setItemDataRole(int role) { m_itemDataRole = role; }
    // An empty function brings back the key made from the value's text.
    void setCustomHashDelegate(const std::function<unsigned int(const QVariant &)> &delegate)
    {
        m_customHashDelegate = delegate;
    }

signals:
    void anySelected(bool anySelected);
    void noneSelected(bool noneSelected);
    void oneSelected(bool oneSelected);
    void multipleSelected(bool multipleSelected);
    void selectionChanged();

public slots:
    void setMaxCount(int maximumCount);
    void selectAll();
    void deselectAll();
    void clear();
    void invert();
    void select(const QModelIndex &index);
    void select(const QModelIndexList &indexes);
    // Unmarks the second selection, then marks the first: the order of a selection model's
    // selectionChanged, so it can be connected directly.
    void select(const QItemSelection &selected, const QItemSelection &deselected);
    void deselect(const QModelIndex &index);
    void deselect(const QModelIndexList &indexes);

private:
    unsigned int hashFor(const QModelIndex &index) const;
    QVariant valueFor(const QModelIndex &index) const;
    void rawSelect(const QModelIndex &index);
    void rawSelect(const QModelIndexList &indexes);
    void rawDeselect(const QModelIndex &index);
    void rawDeselect(const QModelIndexList &indexes);
    void notifyAboutChanges();

    int m_maximumCount = 0;
    bool m_inverted = false;
    QSet<unsigned int> m_keys;
    int m_itemDataRole = Qt::UserRole;
    std::function<unsigned int(const QVariant &)> m_customHashDelegate;
};
