/*
 * Presents a searchable list as one panel, so that callers can set it up without handling the
 * header, search bar and view separately. Two index spaces meet in this interface:
 * setSelectedIndex() takes indexes of the source model, while the other index and row parameters
 * belong to the model the view shows. The two are the same as long as no proxy is set. The getters
 * for the parts remain for settings that have no forwarding method.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrFrame.h"
#include "ZrWidgetFrame.h"

#include <QHeaderView>
#include <QList>
#include <QMargins>
#include <QModelIndex>
#include <QSize>

#include <optional>

class QAbstractItemModel;
class QSortFilterProxyModel;
class ZrAction;
class ZrLineEditFrame;
class ZrModernGridLineWidget;
class ZrModernGridSearchBar;
class ZrModernGridView;

// A list panel in the modern grid look: a search field that filters the list at once through a
// sort/filter proxy, a separator line and the view. Relays the view's double click, current
// item and Return. Owns neither the model nor the proxy.
class ZRCONTROLS_EXPORT ZrModernGridListWidget : public ZrFrame
{
    Q_OBJECT

public:
    using ZrStockAction = ZrWidgetFrame::ZrStockAction;

    explicit ZrModernGridListWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrModernGridListWidget() override;

    // The caller keeps the model alive while the panel uses it, and likewise the proxy.
    void setModel(QAbstractItemModel *model);
    void setProxyModel(QSortFilterProxyModel *proxy);

    QAbstractItemModel *getModel() const;
    QSortFilterProxyModel *getProxyModel() const;
    // The proxy once both proxy and model are set; without a proxy, the model itself.
    QAbstractItemModel *getViewModel() const;
    ZrModernGridView *getView() const;
    ZrModernGridSearchBar *getSearchBar() const;
    ZrLineEditFrame *getSearchEdit() const;
    QString getLabelText() const;

    // An index of the view's model, at column 0.
    QModelIndex getCurrentIndex() const;
    void setCurrentIndex(int row);
    // index belongs to the model given to setModel.
    void setSelectedIndex(const QModelIndex &index);
    bool removeRow(int row, const QModelIndex &parent = QModelIndex());
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole);

    ZrAction *addStockAction(ZrStockAction kind);
    ZrAction *getStockAction(ZrStockAction kind) const;

    void setHeaderViewVisible(bool visible);
    void setSectionVisible(int section, bool visible);
    void setSectionsVisible(const QList<int> &sections, bool visible);
    void setSectionResizeMode(int section, QHeaderView::ResizeMode mode);
    void setSectionResizeMode(QHeaderView::ResizeMode mode);
    void setStretchLastSection(bool stretch);
    // The width is adjusted to the header's DPI before it is applied.
    void resizeSectionDpiAware(int section, int width);
    void resizeSectionToContent(int column);
    void setShowGrid(bool show);
    void setRootIsDecorated(bool show);
    void setIndentation(int indentation);
    void setAlternatingRowColors(bool enable);
    void scrollToBottom();
    void expandAll();

    void setSearchFrameVisible(bool visible);
    void focusSearchLineEdit();
    void setLabelText(const QString &text);
    void setLabelFixedWidth(int width);
    void setLabelMinimumWidth(int width);
    void setDpiAwareLabelMinimumWidth(int width);
    void setLabelContentsMargins(const QMargins &margins);

    void setCustomSizeHint(const QSize &size);
    QSize sizeHint() const override;

signals:
    // The index belongs to the view's model, so with a proxy it needs mapToSource() before use on
    // the source model.
    void doubleClicked(QModelIndex index);
    // The index keeps the column of the current cell, unlike getCurrentIndex(), and is invalid
    // when no item is current.
    void currentIndexChanged(QModelIndex index);
    void returnPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Kept apart from the view's model so that setProxyModel() can run the wiring again with the
    // same source.
    QAbstractItemModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    ZrModernGridView *m_view;
    ZrModernGridSearchBar *m_searchBar;
    ZrModernGridLineWidget *m_line;
    // Empty until setCustomSizeHint() is called; sizeHint() computes a size as long as it is.
    std::optional<QSize> m_customSizeHint;
    // Remembered so that setModel() can drop the old connection; otherwise setting the same model
    // twice would report each change twice.
    QMetaObject::Connection m_currentChanged;
};
