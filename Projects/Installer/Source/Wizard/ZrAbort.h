/*
 * Declares the widget that shows the abort message; it borrows the wizard's settings and texts,
 * and its labels stay empty until retranslateUi() runs.
 */
#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QWidget>

class ZrLabel;
class ZrVBoxLayout;

namespace Setup {
class ZrSettings;
}

// The finish page's view after an abort.
class CORVELLAINSTALLERLIB_EXPORT ZrAbort : public QWidget
{
public:
    ZrAbort(Setup::ZrSettings *settings, const QString *wizardTexts, QWidget *parent = nullptr);

    void retranslateUi();

private:
    Setup::ZrSettings *m_settings;
    const QString *m_wizardTexts;
    ZrVBoxLayout *m_layout;
    ZrLabel *m_title;
    ZrLabel *m_text;
};
