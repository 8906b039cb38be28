#pragma once

#include "ZrBaseExport.h"
#include "ZrSqlGeneratorField.h"
#include "ZrWidget.h"

#include <QModelIndex>

#include <memory>

class QKeyEvent;
class QMouseEvent;
class ZrAbstractSqlFilter;
class ZrComboBox;
class ZrDataListModel;
class ZrLabel;
class ZrLineEdit;
class ZrSqlDatabase;
class ZrSqlGridBuffer;
class ZrTreeView;

// A find box with a column chooser above a list of the rows of an SQL filter. Typing reloads the
// list after a pause; arrow and page keys in the find box move through the list. Subclasses set
// the filter and answer the model through the hook operations (the base versions decline).
class ZRBASE_EXPORT ZrDataList : public ZrWidget
{
    Q_OBJECT

public:
    ZrDataList(ZrSqlDatabase &database, ZrWidget *parent);
    ~ZrDataList() override;

    void retranslateUi() override;

    // Hooks the model asks before it answers itself.
    virtual bool headerData(QVariant &value, int section, Qt::Orientation orientation, int role) const;
    virtual bool setData(const QModelIndex &index, const QVariant &value, int role);
    virtual int columnCount(const QModelIndex &parent) const;
    virtual bool data(QVariant &value, const QModelIndex &index, int role);
    virtual QModelIndex index(int row, int column, const QModelIndex &parent);
    virtual QModelIndex parent(const QModelIndex &index);
    using QObject::parent;
    virtual int rowCount(const QModelIndex &parent) const;

    QString searchString() const;
    void setSearchString(const QString &text);
    void setFocusOnEditField();
    void setEnableEditingFinished(bool on);
    void setKeySequenceFilter(int key, Qt::KeyboardModifier modifier);
    void setCurrentIndexByPoint(const QPoint &point);
    void invalidateCurrentRow();
    ZrSqlDatabase &database() const;
    ZrTreeView &view() const { return *m_view; }
    ZrLineEdit &findEdit() const { return *m_findEdit; }
    ZrComboBox &columnChooser() const { return *m_chooser; }

signals:
    void beforeLoad();
    void afterLoad();
    void keyFiltered(int aKeys, Qt::KeyboardModifier aModifier);
    void dataChanged(QModelIndex aTopLeft, QModelIndex aBottomRight);
    void reloadData();
    void mouseContextMenueEvent(QMouseEvent *aMouseEvent);
    void mouseDblClickEvent(QMouseEvent *aMouseEvent);
    void returnPressed();

public slots:
    void setColumns(QList<ZrSqlGeneratorField> aColumns);
    void loadData();
    void keyPressUpOrDown(QKeyEvent *aEvent);

protected slots:
    // Runs whenever the data statement has been prepared.
    virtual void setColumnWidth() = 0;

protected:
    void setFilter(ZrAbstractSqlFilter &filter, const QString &dataFields, const QString &idField);
    void execute(ZrAbstractSqlFilter &filter, const QString &dataFields, const QString &idField);
    void appendColumn(ZrSqlGeneratorField &field);
    void insertFixColumn(int position, ZrSqlGeneratorField &field);
    bool setHeaderDisplayRole(int section, const QVariant &value);
    QVariant getData(const QString &field, const QModelIndex &index, int role);
    QVariant gridData(const QModelIndex &index, int role);
    QModelIndex indexOfId(int id);
    QModelIndex createIndex(int row, int column, void *pointer);
    ZrDataListModel *model() const { return m_model; }
    int modelRowCount() const;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void defaultState();
    void finishTransaction();
    void setFirstRowUpdated();

private:
    ZrTreeView *m_view;
    ZrLineEdit *m_findEdit;
    ZrComboBox *m_chooser;
    ZrLabel *m_findLabel;
    std::shared_ptr<ZrSqlGridBuffer> m_buffer;
    ZrAbstractSqlFilter *m_filter = nullptr;
    // Owned: deleted with the list.
    ZrDataListModel *m_model;
    QString m_allColumnsKey;
    QString m_allColumnsCaption;
    QString m_idField;
    QString m_dataFields;
    bool m_selectFirstRow = true;
};
