/*
 * Declares a QObject that stands beside a sort/filter proxy and makes its settings reachable
 * through Qt's property system. Getters and setters work on the proxy behind the stored pointer,
 * so there is no second copy to keep in step. Just the filter expression and the active state have
 * notify signals; bindings to the other properties are not told of changes.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QObject>
#include <QRegExp>

class QSortFilterProxyModel;

namespace ZrModernGrids {

// Shows a sort/filter proxy's settings as properties and announces filter changes made through
// it. Keeps no setting of its own; the proxy (not owned) must outlive it.
class ZRCONTROLS_EXPORT ObservableSortFilterProxyModelExtension : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dynamicSortFilter READ dynamicSortFilter WRITE setDynamicSortFilter)
    Q_PROPERTY(Qt::CaseSensitivity filterCaseSensitivity READ filterCaseSensitivity WRITE setFilterCaseSensitivity)
    Q_PROPERTY(int filterKeyColumn READ filterKeyColumn WRITE setFilterKeyColumn)
    Q_PROPERTY(QRegExp filterRegExp READ filterRegExp WRITE setFilterRegExp NOTIFY filterRegExpChanged)
    Q_PROPERTY(int filterRole READ filterRole WRITE setFilterRole)
    Q_PROPERTY(bool isSortLocaleAware READ isSortLocaleAware WRITE setSortLocaleAware)
    Q_PROPERTY(Qt::CaseSensitivity sortCaseSensitivity READ sortCaseSensitivity WRITE setSortCaseSensitivity)
    Q_PROPERTY(int sortRole READ sortRole WRITE setSortRole)
    Q_PROPERTY(bool filterActive READ filterActive NOTIFY filterActiveChanged)

public:
    // The proxy must not be null, as the methods use it unchecked. The parent owns this object in
    // the usual Qt way and may be the proxy itself.
    ObservableSortFilterProxyModelExtension(QSortFilterProxyModel *proxy, QObject *parent);
    ~ObservableSortFilterProxyModelExtension() override;

    bool dynamicSortFilter() const;
    Qt::CaseSensitivity filterCaseSensitivity() const;
    // Minus one means that the filter looks at all columns.
    int filterKeyColumn() const;
    QRegExp filterRegExp() const;
    int filterRole() const;
    bool isSortLocaleAware() const;
    Qt::CaseSensitivity sortCaseSensitivity() const;
    int sortRole() const;
    // The sort column and order can be read here but are not properties and have no setter;
    // sorting is started on the proxy.
    int sortColumn() const;
    Qt::SortOrder sortOrder() const;
    // True when the proxy's filter expression is not empty.
    bool filterActive() const;

    void setDynamicSortFilter(bool enable);
    void setFilterRole(int role);
    void setSortCaseSensitivity(Qt::CaseSensitivity cs);
    void setSortLocaleAware(bool on);
    void setSortRole(int role);

signals:
    void filterRegExpChanged(const QRegExp &regExp);
    // Comes between the other two signals, and just for text given to setFilterFixedString.
    void filterFixedStringChanged(const QString &fixedString);
    // May repeat the value sent before, so receivers should not treat it as a toggle.
    void filterActiveChanged(bool isActive);

public slots:
    void setFilterRegExp(const QRegExp &regExp);
    void setFilterFixedString(const QString &fixedString);
    void setFilterKeyColumn(int column);
    void setFilterCaseSensitivity(Qt::CaseSensitivity cs);

private:
    QSortFilterProxyModel *m_proxy;
};

} // namespace ZrModernGrids
