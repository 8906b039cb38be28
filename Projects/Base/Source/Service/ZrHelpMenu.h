#pragma once

#include "ZrBaseExport.h"

#include <QMenu>
#include <QString>

// The standard "&Help" menu of a window: help topics for its help context, the documentation
// folder, the help tools and the about window.
class ZRBASE_EXPORT ZrHelpMenu : public QMenu
{
    Q_OBJECT

public:
    ZrHelpMenu(const QString &helpContext, QWidget *parent);
    explicit ZrHelpMenu(QWidget *parent = nullptr);
    ~ZrHelpMenu() override;

public slots:
    void openHelpBrowser();
    void openDocumentation();
    void openAbout();

private:
    void build();
    // "TMainForm" when no context was given.
    QString helpContext() const;

    QString m_helpContext;
};
