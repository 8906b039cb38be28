/*
 * Declares a check box with an optional secondary shortcut, which is off until
 * enableSecondaryShortcutHandlingWithoutAlt is called.
 */
#pragma once

#include "ZrControlsExport.h"
#include "ZrDpiAware.h"

#include <QCheckBox>

class QAction;

// A check box whose mnemonic letter can also be pressed without Alt.
class ZRCONTROLS_EXPORT ZrCheckBox : public QCheckBox,
                                     public ZrDpiAwareWidget<ZrCheckBox>,
                                     public ZrDpiAwareIconSize<ZrCheckBox>
{
    Q_OBJECT

public:
    explicit ZrCheckBox(QWidget *parent = nullptr);
    ZrCheckBox(const QString &text, QWidget *parent);
    ~ZrCheckBox() override;

    void enableSecondaryShortcutHandlingWithoutAlt();
    void disableSecondaryShortcutHandlingWithoutAlt();

public slots:
    // Both slots set a fixed state, so calling one twice changes nothing the second time.
    void check();
    void uncheck();

private slots:
    void handleSecondaryShortcutWithoutAlt();

private:
    // Handed to the helpers that set and remove the secondary shortcuts.
    QAction *m_secondaryAction = nullptr;
};
