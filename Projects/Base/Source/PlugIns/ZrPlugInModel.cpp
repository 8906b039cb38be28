/*
 * Builds a tree of the plug-in files found below a folder and serves it to Qt views. The
 * constructor collects the paths, reads each file's description and hangs it under the group that
 * groupFor finds or creates. Model indexes carry a pointer to their tree item, and the invalid
 * index stands for the root. Check marks are kept in the infos, so setData changes what collect
 * later hands to the caller.
 */
#include "ZrPlugInModel.h"

#include "ZrPlugInInfo.h"

#include <QDir>

ZrPlugInTreeItem::ZrPlugInTreeItem(ZrPlugInTreeItem *parent) : m_parent(parent) {}

ZrPlugInTreeItem::~ZrPlugInTreeItem()
{
    // Each child's destructor deletes its own children in turn, so deleting the root frees the
    // whole tree with the infos of its file items.
    qDeleteAll(m_children);
}

int ZrPlugInTreeItem::row() const
{
    // Searches the parent's list, so an item constructed with a parent but not yet appended gets
    // -1; the root gets 0.
    return m_parent ? m_parent->m_children.indexOf(const_cast<ZrPlugInTreeItem *>(this)) : 0;
}

void ZrPlugInTreeItem::append(ZrPlugInTreeItem *child)
{
    child->m_parent = this;
    m_children.append(child);
}

ZrTreeItemGroup::ZrTreeItemGroup(const QString &name, const QString &description, ZrPlugInTreeItem *parent)
    : ZrPlugInTreeItem(parent), m_name(name), m_description(description)
{
}

void ZrTreeItemGroup::collect(QList<ZrPlugInInfo *> &infos, bool checkedOnly)
{
    for (int i = 0; i < childCount(); ++i)
        child(i)->collect(infos, checkedOnly);
}

ZrPliTreeItemFile::ZrPliTreeItemFile(ZrPlugInInfo *info, ZrPlugInTreeItem *parent)
    : ZrPlugInTreeItem(parent), m_info(info)
{
}

ZrPliTreeItemFile::~ZrPliTreeItemFile()
{
    delete m_info;
}

QIcon ZrPliTreeItemFile::icon() const
{
    return m_info->icon();
}

int ZrPliTreeItemFile::checked() const
{
    return m_info->checked();
}

QString ZrPliTreeItemFile::text(int column) const
{
    return column == 0 ? m_info->name() : m_info->description();
}

bool ZrPliTreeItemFile::toggleChecked()
{
    return m_info->toggleChecked();
}

bool ZrPliTreeItemFile::setChecked(bool checked)
{
    m_info->setChecked(checked);
    return true;
}

bool ZrPliTreeItemFile::isCheckable() const
{
    return m_info->switchable();
}

void ZrPliTreeItemFile::collect(QList<ZrPlugInInfo *> &infos, bool checkedOnly)
{
    if (checkedOnly && m_info->canInstall() && m_info->checked())
        infos.append(m_info);
}

namespace {

// Plug-in files and subfolders by name without case, a subfolder's files at its place.
void collectFiles(const QString &directory, QStringList &files)
{
    // AllDirs lists subfolders regardless of the *.pli filter. Leaving out the dot entries and
    // symbolic links keeps the recursion from running in circles.
    const QFileInfoList entries =
        QDir(directory).entryInfoList({QStringLiteral("*.pli")}, QDir::Files | QDir::AllDirs | QDir::NoSymLinks
                                                                     | QDir::NoDotAndDotDot,
                                      QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        const QString path = directory + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            collectFiles(path, files);
        else
            files.append(path);
    }
}

} // namespace

ZrPlugInModel::ZrPlugInModel(const QString &directory, QObject *parent)
    : ZrAbstractItemModel(parent), m_root(new ZrTreeItemGroup(tr("Name"), tr("Description")))
{
    QStringList files;
    collectFiles(QDir::cleanPath(directory), files);
    for (const QString &file : files) {
        // A file that GetPlugInInfo rejects gets no row. The new item owns the info, and append
        // passes the item on to its group.
        if (ZrPlugInInfo *info = GetPlugInInfo(file, 1))
            groupFor(info->group())->append(new ZrPliTreeItemFile(info));
    }
}

ZrPlugInModel::~ZrPlugInModel()
{
    delete m_root;
}

ZrTreeItemGroup *ZrPlugInModel::groupFor(const QString &text)
{
    // Looks up the unsplit text first, so files of the same group walk the tree only once.
    if (ZrTreeItemGroup *cached = m_groups.value(text))
        return cached;
    QStringList path;
    // A text that begins with ">" is one group name as it stands. Otherwise "A>B" means group B
    // inside group A, and empty parts are dropped, so "A>B>" leads to the same group.
    if (text.startsWith(QLatin1Char('>')))
        path = QStringList {text};
    else
        path = text.split(QLatin1Char('>'), Qt::SkipEmptyParts);
    ZrTreeItemGroup *group = m_root;
    for (const QString &name : path) {
        ZrTreeItemGroup *next = nullptr;
        for (int i = 0; i < group->childCount() && !next; ++i) {
            // The cast skips file items, so a plug-in that has the same name as a group is not
            // mistaken for it.
            auto *candidate = dynamic_cast<ZrTreeItemGroup *>(group->child(i));
            if (candidate && candidate->name() == name)
                next = candidate;
        }
        if (!next) {
            next = new ZrTreeItemGroup(name, QString());
            group->append(next);
        }
        group = next;
    }
    m_groups.insert(text, group);
    return group;
}

ZrPlugInTreeItem *ZrPlugInModel::itemOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<ZrPlugInTreeItem *>(index.internalPointer()) : m_root;
}

QModelIndex ZrPlugInModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex compares with rowCount and columnCount, so an outdated row or column yields an
    // invalid index.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    ZrPlugInTreeItem *item = itemOf(parent)->child(row);
    return item ? createIndex(row, column, item) : QModelIndex();
}

QModelIndex ZrPlugInModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    ZrPlugInTreeItem *parent = itemOf(index)->parent();
    // The root has no index of its own, so top-level items report an invalid parent.
    if (!parent || parent == m_root)
        return QModelIndex();
    return createIndex(parent->row(), 0, parent);
}

int ZrPlugInModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only the first column has children.
    if (parent.column() > 0)
        return 0;
    return itemOf(parent)->childCount();
}

int ZrPlugInModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ZrPlugInModel::data(const QModelIndex &index, int role)
{
    if (!index.isValid())
        return QVariant();
    ZrPlugInTreeItem *item = itemOf(index);
    switch (role) {
    case Qt::DecorationRole:
        return index.column() == 0 ? QVariant(item->icon()) : QVariant();
    case Qt::CheckStateRole:
        // An empty value means no check box, which is how group rows are shown without one.
        if (index.column() != 0 || !dynamic_cast<ZrPliTreeItemFile *>(item))
            return QVariant();
        if (item->checked() < 0)
            return Qt::PartiallyChecked;
        return item->checked() ? Qt::Checked : Qt::Unchecked;
    case Qt::DisplayRole:
        return item->text(index.column());
    case Qt::ToolTipRole:
        return item->text(1);
    }
    return QVariant();
}

bool ZrPlugInModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole)
        return ZrAbstractItemModel::setData(index, value, role);
    // flags marks each valid row as user-checkable, so it is here that a click on a plug-in that
    // is not switchable is refused.
    if (!index.isValid() || !itemOf(index)->isCheckable())
        return false;
    itemOf(index)->setChecked(value.toBool());
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

QVariant ZrPlugInModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_root->text(section);
    return QVariant();
}

Qt::ItemFlags ZrPlugInModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
}

void ZrPlugInModel::retranslateUi()
{
    // headerData takes its text from the root item, so renaming the root translates the header;
    // group names come from the files and stay.
    m_root->setName(tr("Name"));
    m_root->setDescription(tr("Description"));
}

// Appends to the list and returns its total size, including entries that were there before. The
// infos remain owned by the tree, so they must not be used after the model is gone.
int ZrPlugInModel::collect(QList<ZrPlugInInfo *> &infos, bool checkedOnly)
{
    m_root->collect(infos, checkedOnly);
    return infos.size();
}
