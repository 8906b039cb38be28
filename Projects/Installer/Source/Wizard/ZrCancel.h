#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QWidget>

class QCheckBox;
class QGridLayout;
class ZrLabel;
class ZrVBoxLayout;

namespace Setup {
class ZrSettings;
}

// The finish page's view after a completed run, with the choice to start the product.
class CORVELLAINSTALLERLIB_EXPORT ZrCancel : public QWidget
{
    Q_OBJECT

public:
    ZrCancel(Setup::ZrSettings *settings, const QString *wizardTexts, QWidget *parent = nullptr);

    void retranslateUi();
    void showPage();

private slots:
    void changeStateCorvellaRoradi(int checked);

private:
    Setup::ZrSettings *m_settings;
    const QString *m_wizardTexts;
    ZrVBoxLayout *m_layout;
    ZrLabel *m_title;
    ZrLabel *m_text;
    QGridLayout *m_grid;
    QCheckBox *m_startBox;
};
