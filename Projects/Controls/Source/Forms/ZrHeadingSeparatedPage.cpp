/*
 * Builds a page from pairs of heading and content, stacked in the order they are added.
 */
#include "ZrHeadingSeparatedPage.h"

#include "ZrFirstPageHeading.h"
#include "ZrPresetLayouts.h"

ZrHeadingSeparatedPage::ZrHeadingSeparatedPage(QWidget *parent)
    : QWidget(parent)
    , m_layout(new ZrEmbeddableWidgetVBoxLayout(this))
{
}

void ZrHeadingSeparatedPage::addParagraph(const QString &heading, QWidget *widget)
{
    addHeading(heading);
    addParagraph(widget);
}

void ZrHeadingSeparatedPage::addStretch()
{
    m_layout->addStretch(0);
}

void ZrHeadingSeparatedPage::addHeading(const QString &text)
{
    // Only an empty layout gives the heading without a gap, so a stretch or paragraph added before
    // it brings the gap back.
    if (m_layout->count() == 0)
        m_layout->addWidget(new ZrFirstPageHeading(text));
    else
        m_layout->addWidget(new ZrPageHeading(text));
}

void ZrHeadingSeparatedPage::addParagraph(QWidget *widget)
{
    m_layout->addWidget(widget);
}
