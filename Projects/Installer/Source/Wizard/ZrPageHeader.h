#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrWidget.h"

class ZrFrame;
class ZrHBoxLayout;
class ZrLabel;
class ZrVBoxLayout;

// The title bar of a wizard page: title, subtitle, the product logo and an optional line below.
class CORVELLAINSTALLERLIB_EXPORT ZrPageHeader : public ZrWidget
{
    Q_OBJECT

public:
    ZrPageHeader(bool showLine, const QString &title, const QString &subTitle, QWidget *parent = nullptr);
    ~ZrPageHeader() override;

    void setTitle(const QString &title);
    void setSubTitle(const QString &subTitle);
    void retranslateUi() override;

private:
    ZrVBoxLayout *m_layout;
    ZrHBoxLayout *m_rowLayout;
    ZrVBoxLayout *m_textLayout;
    ZrLabel *m_title;
    ZrLabel *m_subTitle;
    ZrLabel *m_logo;
    ZrFrame *m_line;
};
