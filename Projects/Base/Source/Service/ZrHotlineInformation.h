#pragma once

#include "ZrBaseExport.h"
#include "ZrDatabaseInformation.h"
#include "ZrVersion.h"
#include "ZrWidget.h"
#include "ZrWindow.h"
#include "ZrWindowTypes.h"

#include <QList>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;

// How to reach the support line, the program's version and the two databases it works on.
class ZRBASE_EXPORT ZrHotlineInformationView : public ZrWidget
{
    Q_OBJECT

public:
    ZrHotlineInformationView(const ZrVersion &version, const ZrDatabaseInformation &databases,
                             QWidget *parent = nullptr);
    ~ZrHotlineInformationView() override;

    void retranslateUi() override;

private:
    ZrVersion m_version;
    ZrDatabaseInformation m_databases;
    QGroupBox *m_serviceGroup;
    QGroupBox *m_infoGroup;
    QGroupBox *m_databasesGroup;
    QLabel *m_phoneCaption;
    QLabel *m_faxCaption;
    QLabel *m_emailCaption;
    QLabel *m_versionCaption;
    QLabel *m_dataCaption;
    QLabel *m_filesCaption;
    QLabel *m_email;
    QLineEdit *m_data;
    QLineEdit *m_files;
};

// The same window for the customer edition: one contact group per product group of the
// customer firm and the version; the databases are not shown.
class ZRBASE_EXPORT ZrHotlineInformationViewOxmere : public ZrWidget
{
    Q_OBJECT

public:
    ZrHotlineInformationViewOxmere(const ZrVersion &version, const ZrDatabaseInformation &databases,
                                   QWidget *parent = nullptr);
    ~ZrHotlineInformationViewOxmere() override;

    void retranslateUi() override;

private:
    struct Caption
    {
        QLabel *label;
        const char *text;
    };

    ZrVersion m_version;
    ZrDatabaseInformation m_databases;
    QList<QGroupBox *> m_contactGroups;
    QGroupBox *m_infoGroup;
    QList<Caption> m_captions;
};

// The support-line information in a window with Close and the database statistics.
class ZRBASE_EXPORT ZrHotlineInformationModalView : public ZrWindow
{
    Q_OBJECT

public:
    ZrHotlineInformationModalView(bool customerEdition, const ZrVersion &version,
                                  const ZrDatabaseInformation &databases, QWidget *parent = nullptr);
    ~ZrHotlineInformationModalView() override;

    void retranslateUi() override;

public slots:
    void openDatabaseStatistic();

private:
    ZrWidget *m_view;
    QAction *m_statistic;
};

extern "C" {
// Modal over the parent, centred on its screen; returns when the window is closed.
ZRBASE_EXPORT void ShowHotlineDialog(bool customerEdition, QWidget *parent);
// The standard window over a window-table id; null or an unknown one: no parent.
ZRBASE_EXPORT void ZrShowHotlineDialog(HWND window);
}
