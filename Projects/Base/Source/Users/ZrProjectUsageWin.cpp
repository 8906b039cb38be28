/*
 * Builds a small notice window with one OK button that closes it through accept. The constructor
 * creates the widgets without text and then calls retranslateUi, the single place where the
 * wording is set.
 */
#include "ZrProjectUsageWin.h"

#include "ZrHBoxLayout.h"
#include "ZrLabel.h"
#include "ZrPushButton.h"
#include "ZrVBoxLayout.h"

ZrProjectUsageWin::ZrProjectUsageWin()
    : m_text(new ZrLabel(this))
    , m_ok(new ZrPushButton(this))
{
    setIsInfoWin(true);
    formLayout()->setContentsMargins(10, 10, 10, 10);
    m_text->setMargin(10);
    formLayout()->addWidget(m_text);
    formLayout()->addStretch();
    auto *buttons = new ZrHBoxLayout;
    // A stretch on each side keeps the button centred.
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();
    addLayout(buttons);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &ZrProjectUsageWin::accept);
    retranslateUi();
}

ZrProjectUsageWin::~ZrProjectUsageWin() = default;

void ZrProjectUsageWin::retranslateUi()
{
    ZrWindow::retranslateUi();
    m_text->setText(tr("This project is currently in use."));
    m_ok->setText(tr("&OK"));
}
