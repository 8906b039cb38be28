#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrWindow.h"

#include <array>

class QKeyEvent;
class ZrGridLayout;
class ZrInstallLog;
class ZrLabel;
class ZrLineEdit;
class ZrToolBarButton;

namespace Setup {
class ZrSettings;
}

// Lets the user check and correct the directories, service names and shares that the install
// log of an existing server installation names; values are proposed from the machine and
// written into the log (in memory) only when every one of them passed its check.
class CORVELLAINSTALLERLIB_EXPORT ZrInstallDirectoriesWin : public ZrWindow
{
    Q_OBJECT

public:
    enum Row : int {
        ApplicationPath = 0,
        AppDataPath = 1,
        Database = 2,
        MailAgent = 3,
        FindEngine = 4,
        MobileAgent = 5,
        Backend = 6,
        TextControl = 7,
        ApplicationShare = 8,
        AppDataShare = 9,
        RowCount = 10,
    };

    ZrInstallDirectoriesWin(QWidget *parent, Setup::ZrSettings *settings, ZrInstallLog *installLog, bool showShares);
    ~ZrInstallDirectoriesWin() override;

    // Always true.
    bool load(const QString &programPath);
    // The field of a row; the share rows exist only with show shares.
    ZrLineEdit *field(Row row) const { return m_fields[row]; }

    void retranslateUi() override;

public slots:
    // False after a warning, with nothing written.
    bool save();
    bool saveAndExit();

protected:
    // Return and Enter act as OK, so the window is never accepted without a save.
    void keyPressEvent(QKeyEvent *event) override;

private:
    ZrInstallLog *m_installLog;
    Setup::ZrSettings *m_settings;
    bool m_showShares;
    ZrToolBarButton *m_okButton;
    ZrToolBarButton *m_closeButton;
    ZrToolBarButton *m_saveButton;
    ZrGridLayout *m_gridLayout;
    std::array<ZrLabel *, RowCount> m_labels{};
    std::array<ZrLineEdit *, RowCount> m_fields{};
};

// Runs the window modally over the parent, loaded from the wizard state's program path; true
// when OK saved the values into the install log.
CORVELLAINSTALLERLIB_EXPORT bool ShowInstallDirectoriesDialog(QWidget *parent, Setup::ZrSettings *settings,
                                                              ZrInstallLog *installLog, bool showShares);
