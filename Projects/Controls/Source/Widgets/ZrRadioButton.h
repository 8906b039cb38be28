#pragma once

#include "ZrControlsExport.h"

#include <QKeySequence>
#include <QRadioButton>
#include <QString>

class QAction;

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
