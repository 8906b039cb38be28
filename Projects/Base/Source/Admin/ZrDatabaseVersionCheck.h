#pragma once

#include "ZrBaseExport.h"

#include "ZrDatabaseConnectionSettings.h"
#include "ZrSqlScriptFile.h"
#include "ZrVersion.h"

#include <QList>
#include <QObject>

#include <optional>

// The schema version this program needs.
ZRBASE_EXPORT ZrVersion requiredDatabaseVersion();

// True when the program may go on: the database is at the required version, or the missing
// update scripts of the program's "Updates" folder were run from the update dialog. Errors of
// the SQL layer pass out.
ZRBASE_EXPORT bool checkDatabaseVersion(const ZrDatabaseConnectionSettings &settings);
// The scripts of the program's "Updates" folder that the database lacks, up to the required version.
ZRBASE_EXPORT QList<ZrSqlScriptFile> missingUpdateScriptFiles(const ZrDatabaseConnectionSettings &settings);
// The newest version recorded in the database, none when nothing is recorded.
ZRBASE_EXPORT std::optional<ZrVersion> newestDatabaseVersion(const ZrDatabaseConnectionSettings &settings);

// Moves its parent widget to the aligned place on a screen when it is first shown; later shows
// keep whatever place the widget has.
class ZRBASE_EXPORT ZrWidgetToScreenAlignment : public QObject
{
    Q_OBJECT

public:
    ZrWidgetToScreenAlignment(QObject *parent, int alignment);
    ~ZrWidgetToScreenAlignment() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    bool m_done = false;
    int m_screen = -1;
    Qt::Alignment m_alignment;
};
