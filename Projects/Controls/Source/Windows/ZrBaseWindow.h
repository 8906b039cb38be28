#pragma once

#include "ZrControlsExport.h"
#include "ZrIcon.h"
#include "ZrToolBarButton.h"
#include "ZrWidget.h"
#include "ZrWindowTypes.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QEventLoop;
class QLayout;
class QMenu;
class QSpacerItem;
class ZrHelpAction;
class ZrInfoAreaWidget;
class ZrStockToolButton;
class ZrVBoxLayout;
class ZrWidgetToolBar;

// The standard window frame: a vertical main layout for the content, an optional tool bar of
// stock buttons followed by the help button, an optional info area below it, accept and reject
// with a result and vetoes, and modal execution placed relative to a parent.
class ZRCONTROLS_EXPORT ZrBaseWindow : public ZrWidget
{
    Q_OBJECT
    Q_PROPERTY(bool acceptRequested READ acceptRequested WRITE setAcceptRequested NOTIFY acceptRequestedChanged)
    Q_PROPERTY(bool canAccept READ canAccept WRITE setCanAccept)

public:
    enum ZrStockButton : int {
        sbOk = 0,
        sbCancel = 1,
        sbClose = 2,
        sbNew = 3,
        sbOpen = 4,
        sbSave = 5,
        sbSaveAs = 6,
        sbDelete = 7,
        sbCopy = 8,
        sbEdit = 9,
        sbRefresh = 10,
        sbFilter = 11,
    };
    Q_ENUM(ZrStockButton)

    enum WindowPosition : int {
        wpDefault = 0,
        wpScreenCenter = 1,
        wpScreenBottom = 2,
        wpParentCenter = 3,
        wpParentBottom = 4,
        wpParentWidgetCenter = 5,
        wpParentWidgetBottom = 6,
        wpFullScreen = 7,
        wpMaximized = 8,
    };
    Q_ENUM(WindowPosition)

    explicit ZrBaseWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {}, bool hasToolBar = true,
                          bool toolbarSetHighestWidth = true);
    ~ZrBaseWindow() override;

    ZrVBoxLayout *formLayout() const;
    void addWidget(QWidget *widget, int stretch = 0, Qt::Alignment alignment = {});
    void insertWidget(int index, QWidget *widget, int stretch = 0, Qt::Alignment alignment = {});
    void addLayout(QLayout *layout, int stretch = 0);
    // Also the window's focus proxy.
    void setCentralWidget(QWidget *widget);

    // The tool bar operations do nothing on a window without tool bar.
    bool hasToolBar() const;
    // In front of the last widget (the help button).
    void addToolBarButton(ZrToolBarButton *button);
    void insertToolBarButton(int index, ZrToolBarButton *button);
    void addToolBarWidget(QWidget *widget);
    void addToolBarSpacerItem(QSpacerItem *item);
    void setToolbarSetHighestWidth(bool highestWidth);

    // The slot is a SLOT() signature of this window; without one OK accepts, Cancel rejects and
    // Close closes. Null for a kind outside the table. Texts come with the next retranslateUi.
    ZrToolBarButton *addStockToolButton(ZrStockButton button, const char *slot = nullptr);
    void useStandardToolBar();
    ZrToolBarButton *stockToolButton(ZrStockButton button) const;
    // A null tool tip removes the custom one.
    ZrToolBarButton *setStockToolTip(ZrStockButton button, const QString &toolTip);

    ZrHelpAction *helpAction() const;
    ZrToolBarButton *helpButton() const;
    void setHelpActionVisible(bool visible);
    // Takes effect at the first show.
    void showHelpButton(bool show);
    void showHelp();
    QString helpContext() const;
    void setCustomHelpContext(const QString &context);
    void addHelpButtonMenu();

    // An empty text or a null widget only removes the current info area.
    void setInfoText(const QString &text, bool closable);
    void setInfoWidget(QWidget *widget, bool closable);

    void setAcceptCallback(const std::function<bool()> &callback);
    void setRejectCallback(const std::function<bool()> &callback);
    bool wasAccepted() const;
    bool wasRejected() const;
    void setCanAccept(bool canAccept);
    bool canAccept() const;
    void setAcceptRequested(bool requested);
    bool acceptRequested() const;
    void setAcceptOnEnter(bool on);
    bool acceptOnEnter() const;
    void setAcceptOnReturn(bool on);
    bool acceptOnReturn() const;
    void setRejectOnEscape(bool on);
    bool rejectOnEscape() const;

    // Shows the window as a dialog of the parent (window-modal, application-modal without one)
    // and waits in a local loop until it is hidden; true when it was accepted.
    bool execModal(QWidget *parent, WindowPosition position);
    // The widget inside a temporary window, given back to its parent afterwards.
    static bool ExecWidgetModal(QWidget &widget, QWidget *parent, QAbstractButton *okButton,
                                QAbstractButton *cancelButton);
    static bool ExecWidgetModalOkCancel(QWidget &widget, QWidget *parent, const std::function<bool()> &acceptCallback,
                                        const std::function<bool()> &rejectCallback, WindowPosition position);

    void repositionWindow(const QWidget *reference, WindowPosition position);
    // A negative height is a percentage of the area's height, at most 90.
    void alignAtBottom(int height, const QRect &area);
    // The available geometry of that screen; -1 is the primary screen.
    void alignAtBottom(int height, int screen);
    void alignAtBottom(int height, const QWidget *widget);

    void setIsInfoWin(bool infoWin);
    bool isInfoWin() const;
    // Kept for callers; no native messages reach a window here.
    void setWinEventCallback(const std::function<bool(MSG *, long *)> &callback);

    void setVisible(bool visible) override;
    void retranslateUi() override;

signals:
    void accepted();
    void rejected();
    void infoTextLinkActivated(QString link);
    void notifyShow();
    void notifyClose();
    void acceptRequestedChanged();

public slots:
    void hideInfoWidget();
    void setForegroundWindow();
    void ensureWindowVisible();
    virtual void accept();
    virtual void reject();

protected slots:
    void forwardCloseEvent(QCloseEvent *aEvent);
    virtual void showAboutProgram();

protected:
    ZrToolBarButton *createStockToolButton(const ZrIcon &icon);
    void insertStockToolButton(ZrToolBarButton *button, ZrStockButton kind);
    void clearStockToolButtonList();
    static QString stockToolText(ZrStockButton button);
    static QString stockToolTip(ZrStockButton button);
    QString customToolTip(ZrStockButton button) const;
    QString toolTip(ZrStockButton button) const;

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void firstShowEvent(QShowEvent *event) override;

private:
    ZrWidgetToolBar *m_toolBar = nullptr;
    ZrVBoxLayout *m_mainLayout = nullptr;
    int m_result = 0;
    bool m_helpButtonEnabled = true;
    bool m_infoWin = false;
    bool m_rejectOnEscape = true;
    bool m_acceptOnEnter = false;
    bool m_acceptOnReturn = true;
    bool m_hasToolBar = true;
    QPointer<QWidget> m_modalParent;
    WindowPosition m_windowPosition = wpDefault;
    ZrToolBarButton *m_helpButton = nullptr;
    QMenu *m_helpMenu = nullptr;
    std::function<bool()> m_acceptCallback;
    std::function<bool()> m_rejectCallback;
    bool m_acceptRequested = false;
    bool m_canAccept = true;
    std::function<bool(MSG *, long *)> m_nativeEventCallback;
    QEventLoop *m_runningLoop = nullptr;
    QPointer<ZrInfoAreaWidget> m_infoWidget;
    QList<ZrStockToolButton *> m_stockToolButtons;
    QHash<int, QString> m_customToolTips;
    ZrHelpAction *m_helpAction = nullptr;
    bool m_toolbarSetHighestWidth = true;
};

// A stock button of a base window and its kind.
class ZRCONTROLS_EXPORT ZrStockToolButton
{
public:
    ZrStockToolButton(ZrToolBarButton *button, ZrBaseWindow::ZrStockButton kind)
        : m_button(button)
        , m_kind(kind)
    {
    }

    // Null once the button is gone.
    ZrToolBarButton *toolButton() const { return m_button.data(); }
    ZrBaseWindow::ZrStockButton stockButton() const { return m_kind; }

private:
    QPointer<ZrToolBarButton> m_button;
    ZrBaseWindow::ZrStockButton m_kind = ZrBaseWindow::sbOk;
};
