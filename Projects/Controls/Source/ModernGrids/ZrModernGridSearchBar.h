#pragma once

#include "ZrControlsExport.h"
#include "ZrWidget.h"

#include <QMargins>
#include <QPointer>

class QSortFilterProxyModel;
class QTreeView;
class ZrLineEditFrame;

// The search field of the modern grid panel: typing filters a proxy at once, and Return,
// Enter, Up and Down in the field go to the attached view.
class ZRCONTROLS_EXPORT ZrModernGridSearchBar : public ZrWidget
{
    Q_OBJECT

public:
    // What attach does to the view's expansion after each filter change.
    enum FilterViewState { Unchanged = 0, Expanded = 1, Collapsed = 2 };

    explicit ZrModernGridSearchBar(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrModernGridSearchBar() override;

    // Drops every connection of the search field's signals, then binds it to the proxy and the
    // view. False, and nothing changed, for a null proxy or view.
    bool attach(QSortFilterProxyModel *proxy, QTreeView *view, FilterViewState state);

    bool eventFilter(QObject *watched, QEvent *event) override;

    ZrLineEditFrame *getSearchEdit() const;
    void focusSearchLineEdit();

    void setLabelText(const QString &text);
    QString getLabelText() const;
    void setLabelFixedWidth(int width);
    void setLabelMinimumWidth(int width);
    void setDpiAwareLabelMinimumWidth(int width);
    void setLabelContentsMargins(const QMargins &margins);
    void setDpiAwareLabelContentsMargins(const QMargins &margins);
    // The frame style of the search field.
    void setFrameStyle(int style);

private:
    ZrLineEditFrame *m_searchEdit;
    QPointer<QTreeView> m_view; // may go before the search bar
};
