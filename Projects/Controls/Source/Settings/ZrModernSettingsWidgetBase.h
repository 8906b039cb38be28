#pragma once

#include "ZrControlsExport.h"
#include "ZrWidget.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QModelIndex>
#include <functional>

class QAbstractProxyModel;
class QStandardItem;
class ZrHBoxLayout;
class ZrModernSettingsWidgetPage;
class ZrStackedWidget;

// The base of settings windows: a stack of pages numbered in creation order and a tree of
// categories and pages built from a structure document on the first show. The concrete window
// supplies the structure, the navigation view's proxy model and the selection.
class ZRCONTROLS_EXPORT ZrModernSettingsWidgetBase : public ZrWidget
{
    Q_OBJECT

public:
    // Takes the display name.
    using PageFactory = std::function<ZrModernSettingsWidgetPage *(QString)>;

    explicit ZrModernSettingsWidgetBase(const QString &language, QWidget *parent = nullptr,
                                        Qt::WindowFlags flags = {});
    ~ZrModernSettingsWidgetBase() override;

    // Flag 0 appends a trailing spacer to a box layout of the content.
    static ZrModernSettingsWidgetPage *CreateSettingsWidgetPage(const QString &name, QWidget *content, int flag);

    // Empty for a category.
    QString getActivePageName() const;
    // Selected on the first show.
    void setInitialPage(const QString &pageName);

signals:
    void activePageChanged(const QString &pageName);

public slots:
    void onCurrentIndexChanged(const QModelIndex &index);

protected:
    virtual QJsonObject getSettingsStructure() = 0;
    // Its source model must be the QStandardItemModel that takes the tree items.
    virtual QAbstractProxyModel *getProxyModel() = 0;
    // In proxy coordinates.
    virtual QModelIndex getCurrentIndex() = 0;
    virtual void onLinkClicked(int pageIndex) = 0;
    // An index of the source model.
    virtual void selectItem(const QModelIndex &index) = 0;
    virtual void selectItemByIndex(int index) = 0;

    // The row that holds the stack; the concrete window places its navigation view in it.
    ZrHBoxLayout *getContentLayout() const;
    void registerCategoryType(const QString &typeName, PageFactory factory);
    void registerPage(const QString &pageName, PageFactory factory);
    // Throws std::runtime_error without a proxy model or without a QStandardItemModel behind it.
    int addCategory(ZrModernSettingsWidgetPage *page);
    // -1, adding nothing, for an index that addCategory did not return.
    int addSettingPage(int categoryIndex, ZrModernSettingsWidgetPage *page);
    QStandardItem *getItemByIndex(int index) const;
    void initializeSettingsTree();
    void reloadSettingsTree();
    void setActiveSettingsWidget(int index);

private:
    void buildSettingsTree();
    bool buildSettingsCategory(const QString &name, const QString &categoryType, const QJsonArray &categories);
    bool buildSettingsPage(const QString &category, const QString &pageName, const QJsonObject &translation);
    QStandardItem *createItem(const QString &text, int index);

    ZrHBoxLayout *m_contentLayout = nullptr;
    ZrStackedWidget *m_stackedWidget = nullptr;
    QMap<int, QStandardItem *> m_itemsByIndex;
    QMap<int, QString> m_pageNamesByIndex;
    QString m_initialPage;
    int m_nextIndex = 0;
    QMap<QString, PageFactory> m_categoryTypes;
    QMap<QString, PageFactory> m_pageTypes;
    QMap<QString, int> m_categoryIndexByName;
    QString m_language;
};
