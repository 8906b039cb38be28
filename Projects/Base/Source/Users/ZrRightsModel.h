#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QSharedPointer>

#include <memory>
#include <vector>

namespace ZrUserAndGroup {
class ZrGroup;
}

// The users and groups that make up one right, as a one-column tree: the top level holds the
// right's groups (a user by its own group), their members are loaded on demand. An empty model
// shows the placeholder "Visible to All" (id 0) in place of nothing.
class ZrRightsModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    using GroupPointer = QSharedPointer<ZrUserAndGroup::ZrGroup>;

    explicit ZrRightsModel(QObject *parent = nullptr);
    ~ZrRightsModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    void setGroups(const QList<GroupPointer> &groups);
    // The shown groups without the placeholder, in row order.
    QList<GroupPointer> groups() const;
    void clear();
    void removeRow(const QModelIndex &index);
    bool containsCurrentUser() const;

private:
    struct Item
    {
        Item *parent = nullptr;
        GroupPointer group;
        std::vector<std::unique_ptr<Item>> children;
    };

    Item *itemOf(const QModelIndex &index) const;
    static bool isGroupItem(const Item &item);
    void appendChild(Item &parent, const GroupPointer &group);
    void addPlaceholderWhenEmpty();

    Item m_root;
};
