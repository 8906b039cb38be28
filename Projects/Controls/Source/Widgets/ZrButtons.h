#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

class QAction;

// A progress bar with a busy mode; in the reset state (range 0 to 0) it can show its format
// with dashes for the numbers.
class ZRCONTROLS_EXPORT ZrProgressBar : public QProgressBar, public ZrDpiAwareWidget<ZrProgressBar>
{
public:
    explicit ZrProgressBar(QWidget *parent = nullptr);
    ~ZrProgressBar() override;

    bool getIsInResetState() const;
    void nonMeasurableProgress();
    static ZrProgressBar *makeNonMeasurableProgress(QWidget *parent);
    void setTextVisibleInResetState(bool visible);
    QString text() const override;

private:
    bool m_textVisibleInResetState = false;
};

class ZRCONTROLS_EXPORT ZrPushButton : public QPushButton,
                                       public ZrDpiAwareWidget<ZrPushButton>,
                                       public ZrDpiAwareIconSize<ZrPushButton>
{
    Q_OBJECT

public:
    ZrPushButton(const QIcon &icon, const QString &text, QWidget *parent = nullptr);
    ZrPushButton(const QIcon &icon, QWidget *parent = nullptr);
    ZrPushButton(const QString &text, QWidget *parent = nullptr);
    explicit ZrPushButton(QWidget *parent = nullptr);
    ~ZrPushButton() override;
};

// A radio button that reports a trigger by shortcut or a double click with its group id (-1
// outside a group), and can also be triggered by its mnemonic letter without Alt.
class ZRCONTROLS_EXPORT ZrRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    ZrRadioButton(const QString &text, QWidget *parent = nullptr);
    explicit ZrRadioButton(QWidget *parent = nullptr);
    ~ZrRadioButton() override;

    void enableSecondaryShortcutHandlingWithoutAlt(const QKeySequence &additional = QKeySequence());
    void disableSecondaryShortcutHandlingWithoutAlt();

signals:
    void notifyActivatedByShortcut(int id);
    void notifyActivatedByDoubleClick(int id);

public slots:
    void check();
    void uncheck();

protected:
    bool event(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private slots:
    void handleSecondaryShortcutWithoutAlt();

private:
    int groupId() const;

    QAction *m_secondaryAction = nullptr;
};

// The fixed tool bar at the top of a main window.
class ZRCONTROLS_EXPORT ZrPrimaryActionsToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit ZrPrimaryActionsToolBar(QWidget *parent = nullptr);
    ~ZrPrimaryActionsToolBar() override;
};
