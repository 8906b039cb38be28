#include "ZrModernSettingsLinkWidget.h"

#include "ZrHyperlinkLabel.h"
#include "ZrVBoxLayout.h"

ZrModernSettingsLinkWidget::ZrModernSettingsLinkWidget(QWidget *parent)
    : ZrWidget(parent)
    , m_layout(new ZrVBoxLayout(this))
{
    m_layout->addStretch(0);
}

void ZrModernSettingsLinkWidget::addLink(int id, const QString &text)
{
    // Behind the earlier links, ahead of the stretch (and of a spacer a page may have appended).
    const int position = findChildren<ZrHyperlinkLabel *>(QString(), Qt::FindDirectChildrenOnly).size();
    auto *label = new ZrHyperlinkLabel(text, nullptr);
    connect(label, &QLabel::linkActivated, this, [this, id] { emit linkClicked(id); }, Qt::DirectConnection);
    m_layout->insertWidget(position, label);
}
