#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QHeaderView>
#include <QMap>
#include <QPointer>
#include <QSet>

class QAction;
class QMenu;

// The header of the suite's tree and table views: column state as header-view XML, factory
// settings, a column menu that keeps widths of hidden columns, and one modified() per user change.
class ZRCONTROLS_EXPORT ZrHeaderView : public QHeaderView,
                                      public ZrDpiAwareWidget<ZrHeaderView>,
                                      public ZrDpiAwareViewportMargins<ZrHeaderView>,
                                      public ZrDpiAwareSections<ZrHeaderView>
{
    Q_OBJECT
    friend class ZrDpiAwareViewportMargins<ZrHeaderView>;

public:
    explicit ZrHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~ZrHeaderView() override;

    QString saveColumnState() const;
    // A text that cannot be read throws std::runtime_error and leaves the header as it was.
    void loadColumnState(const QString &xml, bool restoreSorting);

    QString columnDefaults() const;
    void setColumnDefault(const QString &xml);
    void saveColumnDefaults();

    bool canHideColumns() const;
    void setCanHideColumns(bool canHide);

    // Hides with width memory; a shown section gets its remembered width back.
    void setSectionHidden(int logicalIndex, bool hide);
    void setSectionDisabled(int logicalIndex, bool disabled);
    bool isSectionDisabled(int logicalIndex) const;
    void removeSection(int logicalIndex);

    QMenu *contextMenu();
    // The header takes the menu over and adds no column entries to it.
    void setContextMenu(QMenu *menu);
    void buildContextMenu(QMenu *menu);

signals:
    void modified();
    void hidden(int logicalIndex, bool hide);
    void entered();

public slots:
    void rebuildContextMenu();

protected:
    void enterEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private slots:
    void validateContextMenu();
    void restoreColumnDefaults();
    void setSectionVisible(bool visible);
    void checkSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void checkSectionResized(int logicalIndex, int oldSize, int newSize);
    void checkSortIndicatorChanged(int logicalIndex, Qt::SortOrder order);

private:
    void connectMoveAndResize();
    void disconnectMoveAndResize();

    QPointer<QMenu> m_ownMenu;
    QPointer<QMenu> m_currentMenu;
    QString m_columnDefaults;
    QMap<int, int> m_hiddenSectionWidths;
    QMap<int, QPointer<QAction>> m_sectionActions;
    QSet<int> m_disabledSections;
    bool m_canHideColumns = true;
    int m_lastSortSection = 0;
    Qt::SortOrder m_lastSortOrder = Qt::AscendingOrder;
};
