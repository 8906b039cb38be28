#pragma once

#include "ZrCoreExport.h"
#include "ZrGlobalWindowHandle.h"
#include "ZrWindowManagerWindowListModelItem.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QVector>

#include <memory>
#include <vector>

// The table of the windows registered with the window manager, one row per handle id in
// registration order. Column 0 is the window's title and icon, column 1 those of its logical
// parent; the item and its last activation time are answered under their own roles. Rows
// follow their handles' signals and go when a handle reports its window destroyed; activation
// changes a row's timestamp, never its position. GUI thread only.
class ZRCORE_EXPORT ZrWindowManagerWindowListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    const int lastActiveTimestampRole = Qt::UserRole + 1;
    const int itemRole = Qt::UserRole + 2;

    ZrWindowManagerWindowListModel();
    ~ZrWindowManagerWindowListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void registerWindowHandle(const ZrGlobalWindowHandle::Pointer &handle);
    void unregisterWindowHandle(const ZrGlobalWindowHandle::Pointer &handle);
    bool isWindowHandleRegistred(const ZrGlobalWindowHandle::Pointer &handle) const;
    bool isWindowHandleRegistred(unsigned int id) const;
    ZrGlobalWindowHandle::Pointer getHandle(unsigned int id) const;
    ZrGlobalWindowHandle::Pointer getHandle(QWidget *window) const;

private:
    using Items = std::vector<std::unique_ptr<ZrWindowManagerWindowListModelItem>>;

    void connectWindow(const ZrGlobalWindowHandle::Pointer &handle);
    bool exists(const ZrGlobalWindowHandle::Pointer &handle) const;
    Items::const_iterator find(const ZrGlobalWindowHandle::Pointer &handle) const;
    Items::const_iterator find(const ZrGlobalWindowHandle *handle) const;
    Items::const_iterator find(unsigned int id) const;
    Items::const_iterator find(HWND window) const;
    Items::const_iterator find(QWidget *window) const;
    QModelIndex getModelIndex(Items::const_iterator position, int column = 0) const;
    void setWindowOnTop(const ZrGlobalWindowHandle::Pointer &handle);
    void updateModelItem(ZrGlobalWindowHandle *handle, const QVector<int> &roles);

    Items m_items;
    QMap<unsigned int, QList<QMetaObject::Connection>> m_connections;
};
