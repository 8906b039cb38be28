#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrBasePage.h"
#include "ZrString.h"

#include <QList>

class ZrFirebirdConfigWidget;
class ZrGridLayout;
class ZrGroupBox;
class ZrLabel;
class ZrPathSelectionWidget;

// Where the program, its shared data and its databases go, and the Firebird ports. Every change
// of a directory recomputes per volume the space the chosen directories need.
class CORVELLAINSTALLERLIB_EXPORT ZrChooseLocationPage : public ZrBasePage
{
    Q_OBJECT

public:
    // One volume (mount) holding at least one chosen directory.
    struct DriveSpace
    {
        QList<ZrPathSelectionWidget *> rows;
        bool enoughSpace = true;
        ZrString rootName; // the mount point
        qint64 requiredBytes = 0;
    };

    ZrChooseLocationPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                         ZrInstallLog *installLog, const QString &title, const QString &subTitle,
                         QWidget *parent = nullptr);
    ~ZrChooseLocationPage() override;

    bool saveSettings() override;
    void showPage() override;
    void retranslateUi() override;

    const QList<DriveSpace> &drives() const { return m_drives; }

    // The text with the characters at the positions in bold red.
    static QString highlightCharacters(const QString &text, const QList<int> &positions);
    // The mount point of the volume that holds the path; empty when there is none.
    static QString rootNameOf(const QString &path);

private slots:
    void setDefaultPath();
    void reloadPathInformation();

private:
    void readRequiredSizes();
    void addPath(const QString &path, const QString &kind);
    qint64 requiredSizeFor(const QString &kind) const;
    ZrPathSelectionWidget *rowFor(const QString &kind) const;
    bool checkFreeSpace();
    void markDrives();
    bool validatePaths();
    void alignLabelWidths();

    ZrLabel *m_introLabel;
    ZrGroupBox *m_groupBox;
    ZrGridLayout *m_gridLayout;
    ZrPathSelectionWidget *m_programRow;
    qint64 m_programRequired = 0;
    ZrPathSelectionWidget *m_appDataRow;
    qint64 m_appDataRequired = 0;
    ZrPathSelectionWidget *m_databaseRow;
    qint64 m_databaseRequired = 0;
    ZrPathSelectionWidget *m_firebirdRow;
    ZrLabel *m_spaceWarningLabel;
    ZrLabel *m_defaultLinkLabel;
    ZrFirebirdConfigWidget *m_firebirdSettings;
    QList<DriveSpace> m_drives;
};
