#pragma once

#include "ZrAbstractItemModel.h"
#include "ZrBaseExport.h"
#include "ZrSqlKey.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QMap>
#include <QPair>
#include <QPersistentModelIndex>
#include <QSharedPointer>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class QTimer;
class ZrCommonColors;
class ZrGridItem;
class ZrSqlGridBuffer;

// Extra data a grid model keeps per row (the multi-mark check state and a free text).
class ZRBASE_EXPORT ZrExtendedData
{
public:
    ZrExtendedData() = default;
    virtual ~ZrExtendedData();

    QByteArray text() const { return m_text; }
    void setText(const QByteArray &text) { m_text = text; }
    Qt::CheckState checked() const { return m_checked; }
    void setChecked(Qt::CheckState checked) { m_checked = checked; }

private:
    QByteArray m_text;
    Qt::CheckState m_checked = Qt::Unchecked;
};

using ZrExtendedDataPtr = QSharedPointer<ZrExtendedData>;
Q_DECLARE_METATYPE(ZrExtendedDataPtr)

// The item model over a shared SQL grid buffer. It announces the rows the buffer receives while
// the fetch runs (polled by a timer, 100 ms and later 300 ms); the subclasses answer the root's
// rowCount with the announced rows, so the views never see a row before it was announced. It
// paints zebra rows and fades recently changed rows from green, keeps the multi-mark check
// states in the rows' extended data, and addresses cells by field key (A.NAME). GUI thread.
class ZRBASE_EXPORT ZrGridModel : public ZrAbstractItemModel
{
    Q_OBJECT

public:
    enum GridModelType { Table = 0, Tree = 1, Undefined = 2 };
    Q_ENUM(GridModelType)

    enum GridRole {
        InternalDataRole = Qt::UserRole,
        HeaderCaptionRole = Qt::UserRole + 2,
        ExtendedDataRole = Qt::UserRole + 3,
        InvalidateRowRole = Qt::UserRole + 4,
        InvalidateRowSilentRole = Qt::UserRole + 5,
        RowNumberRole = Qt::UserRole + 9,
        RecordIdRole = Qt::UserRole + 12,
        ModelColumnDataRole = Qt::UserRole + 14,
        ChildrenLoadedRole = Qt::UserRole + 22
    };

    using HeaderDataFunction = std::function<QVariant(int, Qt::Orientation, int)>;
    struct HeaderDataCallback
    {
        int role;
        HeaderDataFunction callback;
    };

    ZrGridModel(const std::shared_ptr<ZrSqlGridBuffer> &buffer, QObject *parent = nullptr);
    ~ZrGridModel() override;

    using ZrAbstractItemModel::data;
    QVariant data(const QModelIndex &index, int role) override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int lastRow, const QModelIndex &destinationParent,
                  int destinationChild) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    virtual bool removeRow(const QModelIndex &index);
    virtual bool checkStateChanged(const QModelIndex &index, Qt::CheckState state);
    virtual Qt::CheckState checkState(const QModelIndex &index);
    virtual void insertRow(int id, int parentId, int row) = 0;
    virtual int idFromIndex(QModelIndex index) = 0;
    virtual QSharedPointer<ZrExtendedData> getExtData(const QModelIndex &index);
    virtual ZrExtendedData *createExtendedData();
    virtual void initExtendedData(ZrExtendedData *data, const QModelIndex &index);
    virtual ZrGridItem *rowFromIndex(const QModelIndex &index) const = 0;
    virtual QModelIndex indexOfRow(ZrGridItem *item) const = 0;
    virtual QVariant internalData(const QModelIndex &index) = 0;
    virtual void initColors();

    // The top-level rows the views were told about.
    int announcedRows() const { return m_announcedRows; }
    GridModelType modelType() const { return m_modelType; }
    std::shared_ptr<ZrCommonColors> commonColors() const { return m_commonColors; }

    void setColumnNames(const QStringList &names);
    void setColumnCaptionNames(const QStringList &captions);
    QStringList columnNames() const;
    void setHeaderDataCallback(const HeaderDataFunction &callback, int role);

    QModelIndex indexOfId(int id);
    void invalidateById(int id);
    void invalidateByIdSilent(int id);
    bool removeRow(int id);
    // With remove the source row is taken out after the copy; under the same parent at or
    // before the source the source has moved one row down by then.
    bool moveRow(const QModelIndex &sourceIndex, const QModelIndex &sourceParent,
                 const QModelIndex &destinationParent, int destinationRow, bool remove);
    void loadParentItems(int id);

    int maxRows() const;
    void setMaxRows(int maxRows);
    bool isFetchFinished() const;
    void setFetchedNotification(int id);
    void setEntryAcceptFunc(const std::function<bool(int)> &accept);
    void setEntryBlackList(const QSet<int> &ids);

    bool zebraColorsEnabled() const { return m_zebraColorsEnabled; }
    void setUseMultiMark(bool use) { m_useMultiMark = use; }
    bool useMultiMark() const { return m_useMultiMark; }
    void setMultiMarkColumn(int column) { m_multiMarkColumn = column; }
    int multiMarkColumn() const { return m_multiMarkColumn; }
    bool multiMark() const { return m_multiMark; }

    // Field access and cell formatting.
    QVariant getData(const QString &field, const QModelIndex &index, int role);
    QString fieldForColumn(int column) const;
    QVariant dataDate(const QString &field, const QModelIndex &index, int role);
    QVariant dataNumber(const QString &field, const QModelIndex &index, int role, const QString &suffix);
    QVariant dataTimes(const QString &secondsField, const QString &unitField, const QModelIndex &index, int role);
    QVariant timeFromField(const QString &unitField, const QString &secondsField, const QModelIndex &index);
    QColor color(const QString &field, const QModelIndex &index);
    QVariant dataWithColor(const QString &textField, const QString &colorField, const QModelIndex &index, int role);
    QIcon colorIcon(QColor color);
    QVariant dataWithIcon(const QString &textField, const QString &iconField, const QModelIndex &index, int role);
    static QVariant headerDataWithIcon(const QString &iconName, const QString &text, int role);
    static QVariant getPointingHandCursor();
    static QString number(const QModelIndex &index, int number);
    void generateNumbers(const QModelIndex &parent);

    void markAllItems();
    void invertMarkedItems();
    void resetMarkeditems();
    QList<QPersistentModelIndex> markedItems() const { return m_markedItems; }

signals:
    void rowsUpdated();
    void firstRowsReceived();
    void columnsUpdated();
    void dataExecuted();
    void rowCountChanged(int aCount);
    void dataFetchingStarted();
    void dataFetchingFinished();
    void forNotifyMarkedIndexFetched(QVariant aId, QModelIndex aIndex);
    void sorted(int aColumnIndex, Qt::SortOrder aOrder);
    void itemToggled(bool aState, QModelIndex aIndex);

public slots:
    void setMultiMark(bool aState);
    void reset();
    void setZebraColorsEnabled(bool aState);

protected:
    const std::shared_ptr<ZrSqlGridBuffer> &buffer() const { return m_buffer; }
    void setModelType(GridModelType type) { m_modelType = type; }
    // For the subclasses' own top-level insertions and removals, inside their begin/end pair.
    void changeAnnouncedRows(int delta) { m_announcedRows += delta; }
    void setCommonColors(const std::shared_ptr<ZrCommonColors> &colors) { m_commonColors = colors; }
    // The index the views know for an index of the model's own columns (subclasses that map
    // columns answer with theirs); change notifications and marks use it.
    virtual QModelIndex viewIndex(const QModelIndex &index) const { return index; }

private slots:
    void startTimer();
    void updateRowCount();
    void updateColumns();
    void startInvalidation(ZrGridItem *aRow);
    void startSilentInvalidation(ZrGridItem *aRow);
    void gatherColumnDetails();
    void initDataStatement();
    void updateRecentlyChangedRows(bool aDecrease = true);
    void translateForNotifyMarkedRowToIndex(ZrSqlKey aKey);

private:
    using RowKey = QPair<int, int>;

    int typeForColumn(int column) const;
    void markRecursively(const QModelIndex &parent, bool invert);
    QVariant zebraColor(int row) const;
    QModelIndex parentIndexOfKey(int parentKey) const;

    std::shared_ptr<ZrSqlGridBuffer> m_buffer;
    int m_announcedRows = 0;
    std::shared_ptr<ZrCommonColors> m_commonColors;
    int m_columnCount = 0;
    bool m_zebraColorsEnabled = false;
    bool m_multiMark = false;
    bool m_useMultiMark = false;
    QVector<QString> m_defaultColumnNames;
    QStringList m_columnCaptionNames;
    QStringList m_columnNames;
    QHash<QString, int> m_fieldMap;
    QTimer *m_rowCountTimer = nullptr;
    QList<HeaderDataCallback> m_headerDataCallbacks;
    int m_firstRowsState = 0;
    QMap<RowKey, int> m_recentlyChangedRows;
    QTimer *m_fadeTimer = nullptr;
    QHash<QRgb, QIcon> m_colorIcons;
    int m_multiMarkColumn = 1;
    QList<QPersistentModelIndex> m_markedItems;
    GridModelType m_modelType = Undefined;
};
