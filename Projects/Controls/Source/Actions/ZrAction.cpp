/*
 * Keeps an action's current shortcut at the end of its tool tip, and offers static helpers that
 * read or cut such a suffix from a text. Each constructor connects changed to the tool tip update,
 * so a new tool tip and a new shortcut both pass through it. One shared pattern finds the suffix
 * for the helpers and the update.
 */
#include "ZrAction.h"

#include <QRegularExpression>

namespace {

const QRegularExpression &shortcutSuffix()
{
    // Group 1 is the text inside the closing pair of parentheses, which may hold no others: "Save
    // (as) (Ctrl+S)" gives "Ctrl+S", while "()" does not match.
    static const QRegularExpression pattern(QStringLiteral("\\s*\\(([^\\(\\)]+)\\)$"));
    return pattern;
}

} // namespace

ZrAction::ZrAction(QObject *parent)
    : QAction(parent)
{
    connect(this, &QAction::changed, this, &ZrAction::updateShortcutAwareTooltip);
}

ZrAction::ZrAction(const QString &text, QObject *parent)
    : QAction(text, parent)
{
    setIconText(text);
    connect(this, &QAction::changed, this, &ZrAction::updateShortcutAwareTooltip);
}

ZrAction::ZrAction(const QIcon &icon, const QString &text, QObject *parent)
    : QAction(icon, text, parent)
{
    setIconText(text);
    connect(this, &QAction::changed, this, &ZrAction::updateShortcutAwareTooltip);
}

ZrAction::~ZrAction() = default;

// QAction's version is not virtual, so a call through a QAction pointer bypasses this one.
void ZrAction::setText(const QString &text)
{
    QAction::setText(text);
    setIconText(text);
}

QKeySequence ZrAction::GetShortcut(const QString &text)
{
    if (text.isEmpty())
        return QKeySequence();
    const QRegularExpressionMatch match = shortcutSuffix().match(text);
    if (!match.hasMatch())
        return QKeySequence();
    return QKeySequence(match.captured(1), QKeySequence::NativeText);
}

bool ZrAction::ExtractShortcut(QString &text, QKeySequence *shortcut)
{
    // Cleared first, so that a false return leaves the caller with an empty sequence.
    if (shortcut)
        *shortcut = QKeySequence();
    if (text.isEmpty())
        return false;
    const QRegularExpressionMatch match = shortcutSuffix().match(text);
    if (!match.hasMatch())
        return false;
    if (shortcut && match.lastCapturedIndex() == 1)
        *shortcut = QKeySequence(match.captured(1), QKeySequence::NativeText);
    // The match ends the text, so its length is what to chop: 9 characters off "Save (Ctrl+S)"
    // leave "Save".
    text.chop(match.capturedLength(0));
    return true;
}

void ZrAction::triggerIfEnabled()
{
    if (isEnabled())
        trigger();
}

void ZrAction::updateShortcutAwareTooltip()
{
    const QString current = toolTip();
    QString tip = current;
    // Only a group that reads back as the same key sequence is a shortcut suffix: "Save file(s)"
    // and "Filters the items (old)" keep theirs.
    const QRegularExpressionMatch match = shortcutSuffix().match(tip);
    if (match.hasMatch()) {
        const QString group = match.captured(1);
        const QKeySequence sequence(group, QKeySequence::NativeText);
        if (!sequence.isEmpty() && sequence.toString(QKeySequence::NativeText) == group)
            tip.chop(match.capturedLength(0));
    }
    const QString keys = shortcut().toString(QKeySequence::NativeText);
    if (!keys.isEmpty())
        tip += QStringLiteral(" (%1)").arg(keys);
    if (tip != current) {
        // setToolTip() emits changed, which would enter this slot again; the former blocking state
        // is put back afterwards.
        const bool blocked = blockSignals(true);
        setToolTip(tip);
        blockSignals(blocked);
    }
}
