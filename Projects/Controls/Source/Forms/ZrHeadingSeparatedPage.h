#pragma once

#include "ZrControlsExport.h"

#include <QWidget>

class QVBoxLayout;

// A column of paragraphs, each introduced by a heading; the first heading has no gap above.
class ZRCONTROLS_EXPORT ZrHeadingSeparatedPage : public QWidget
{
public:
    explicit ZrHeadingSeparatedPage(QWidget *parent = nullptr);

    void addParagraph(const QString &heading, QWidget *widget);
    void addStretch();

private:
    void addHeading(const QString &text);
    void addParagraph(QWidget *widget);

    QVBoxLayout *m_layout = nullptr;
};
