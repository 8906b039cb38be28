#pragma once

#include "ZrControlsExport.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QString>

// An action whose tool tip always names its current shortcut, as " (Ctrl+S)" at its end, and
// whose text and icon text are set together.
class ZRCONTROLS_EXPORT ZrAction : public QAction
{
    Q_OBJECT

public:
    explicit ZrAction(QObject *parent = nullptr);
    ZrAction(const QString &text, QObject *parent);
    ZrAction(const QIcon &icon, const QString &text, QObject *parent);
    ~ZrAction() override;

    // Sets the text and the icon text (hides QAction::setText).
    void setText(const QString &text);

    // The shortcut in parentheses at the end of the text; empty when there is none.
    static QKeySequence GetShortcut(const QString &text);
    // Removes a parenthesised group (and the white space before it) from the end of the text
    // and hands its key sequence out; false when the text has none.
    static bool ExtractShortcut(QString &text, QKeySequence *shortcut);

public slots:
    void triggerIfEnabled();

private slots:
    void updateShortcutAwareTooltip();
};
