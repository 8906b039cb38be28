#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrWidget.h"

class QSpacerItem;
class ZrLabel;
class ZrVBoxLayout;

// The column beside the wizard's pages: the steps of the current page flow and, below them,
// the link to the maker's web site.
class CORVELLAINSTALLERLIB_EXPORT ZrAgenda : public ZrWidget
{
    Q_OBJECT

public:
    // toolTipText points into the wizard's text table and must outlive the agenda.
    explicit ZrAgenda(const QString *toolTipText, QWidget *parent = nullptr);
    ~ZrAgenda() override;

    // Appends the label unless it is already listed.
    void addStep(QWidget *stepLabel);
    // Takes every step out and gives it to the agenda's parent; the labels live on.
    void clearSteps();
    void retranslateUi() override;

public slots:
    void openWebsite();

private:
    const QString *m_toolTipText;
    ZrVBoxLayout *m_layout;
    ZrVBoxLayout *m_stepLayout;
    QSpacerItem *m_stepSpacer;
    ZrLabel *m_link;
};
