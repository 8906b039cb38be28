/*
 * Declares the tree behind the plug-in selection: an abstract row type, one kind of row for groups
 * and one for files, the Qt model that owns them through its root, and a delegate with a fixed row
 * size. The model talks to rows through the virtual methods of the base type, whose defaults
 * describe a row without icon, text or check state. Ownership runs downwards, from the root to
 * groups, file rows and their infos.
 */
#pragma once

#include "ZrBaseExport.h"

#include "ZrAbstractItemModel.h"

#include <QHash>
#include <QIcon>
#include <QItemDelegate>
#include <QList>

class ZrPlugInInfo;

// A row of the plug-in tree; owns its children.
class ZRBASE_EXPORT ZrPlugInTreeItem
{
public:
    // Only remembers the parent; the row becomes its child through append.
    explicit ZrPlugInTreeItem(ZrPlugInTreeItem *parent = nullptr);
    virtual ~ZrPlugInTreeItem();
    // A copy would delete the same children a second time.
    ZrPlugInTreeItem(const ZrPlugInTreeItem &) = delete;
    ZrPlugInTreeItem &operator=(const ZrPlugInTreeItem &) = delete;

    virtual QIcon icon() const { return QIcon(); }
    // -1 for an item without check box.
    virtual int checked() const { return -1; }
    virtual QString text(int) const { return QString(); }
    virtual bool toggleChecked() { return false; }
    virtual bool setChecked(bool) { return false; }
    virtual bool isCheckable() const { return true; }
    // Groups pass the call down to their children; file rows decide for themselves whether to add
    // their info.
    virtual void collect(QList<ZrPlugInInfo *> &infos, bool checkedOnly) = 0;

    ZrPlugInTreeItem *parent() const { return m_parent; }
    // Null when the row is out of range.
    ZrPlugInTreeItem *child(int row) const { return m_children.value(row); }
    int childCount() const { return m_children.size(); }
    int row() const;
    // Takes ownership.
    void append(ZrPlugInTreeItem *child);

private:
    // Not owned; append sets it anew.
    ZrPlugInTreeItem *m_parent;
    // Owned; the position in the list is the row number.
    QList<ZrPlugInTreeItem *> m_children;
};

// Inner node made from one part of a GROUP text; the model's root is one too and supplies the
// header texts.
class ZRBASE_EXPORT ZrTreeItemGroup : public ZrPlugInTreeItem
{
public:
    ZrTreeItemGroup(const QString &name, const QString &description, ZrPlugInTreeItem *parent = nullptr);
    QString text(int column) const override { return column == 0 ? m_name : m_description; }
    int checked() const override { return -1; }
    void collect(QList<ZrPlugInInfo *> &infos, bool checkedOnly) override;
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    void setDescription(const QString &description) { m_description = description; }

private:
    QString m_name;
    QString m_description;
};

// Leaf for one plug-in file; its texts and check state are read from and written to the info, with
// no copy kept here.
class ZRBASE_EXPORT ZrPliTreeItemFile : public ZrPlugInTreeItem
{
public:
    // Takes ownership of the info.
    ZrPliTreeItemFile(ZrPlugInInfo *info, ZrPlugInTreeItem *parent = nullptr);
    ~ZrPliTreeItemFile() override;
    QIcon icon() const override;
    int checked() const override;
    QString text(int column) const override;
    bool toggleChecked() override;
    bool setChecked(bool checked) override;
    bool isCheckable() const override;
    void collect(QList<ZrPlugInInfo *> &infos, bool checkedOnly) override;
    ZrPlugInInfo *info() const { return m_info; }

private:
    ZrPlugInInfo *m_info;
};

// The plug-in files below a folder, grouped by their GROUP property (">" nests groups).
class ZRBASE_EXPORT ZrPlugInModel : public ZrAbstractItemModel
{
    Q_OBJECT

public:
    explicit ZrPlugInModel(const QString &directory, QObject *parent = nullptr);
    ~ZrPlugInModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    using ZrAbstractItemModel::data;
    // Not const, unlike Qt's own data method; the using declaration above keeps the inherited
    // overloads visible beside it.
    QVariant data(const QModelIndex &index, int role) override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void retranslateUi() override;

    // Returns the size of infos after the call.
    int collect(QList<ZrPlugInInfo *> &infos, bool checkedOnly);

private:
    ZrPlugInTreeItem *itemOf(const QModelIndex &index) const;
    ZrTreeItemGroup *groupFor(const QString &text);

    ZrTreeItemGroup *m_root;
    // Maps a complete GROUP text to its innermost group; the tree owns the groups.
    QHash<QString, ZrTreeItemGroup *> m_groups;
};

// Gives rows one fixed height of 16, the icon size that ZrPlugInInfo::icon asks for, without
// measuring any text.
class ZRBASE_EXPORT ZrPlugInTreeDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(120, 16); }
};
