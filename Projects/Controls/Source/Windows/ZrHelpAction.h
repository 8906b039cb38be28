#pragma once

#include "ZrAction.h"
#include "ZrControlsExport.h"

#include <QString>
#include <functional>

class QMenu;
class QToolButton;

// The action behind a window's help button: triggering it, or F1 in its parent, opens the
// contextual help for the help context its provider gives.
class ZRCONTROLS_EXPORT ZrHelpAction : public ZrAction
{
    Q_OBJECT

public:
    // The parent is where F1 is watched; a null parent watches nothing.
    ZrHelpAction(std::function<QString()> provider, QObject *parent);
    // The context is the class name of the window, read anew at every call.
    ZrHelpAction(QObject *window, QObject *parent);
    ZrHelpAction(const QString &context, QObject *parent);
    ~ZrHelpAction() override;

    // Empty when the provider is empty.
    QString context() const;
    void setContext(const QString &context);
    QString helpAlias() const;

    // Adds "Copy help alias" and "Open help alias in help administration"; false for a null menu.
    bool addInternalHelpToolActions(QMenu *menu);
    // A button whose default action is a help action gets a menu with that action, a separator
    // and the two help tools; any other button stays as it is.
    static void AttachInternalHelpToolsMenu(QToolButton *button);

    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void openHelp();
    void copyHelpAlias();
    void openHelpAdministration();

private:
    std::function<QString()> m_provider;
};
