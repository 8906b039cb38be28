/*
 * Shows one rate in a price widget and a comment line and hands back an edited copy. The held
 * record is not changed after construction: getAverageWage merges the widgets' current values into
 * a copy of it on each call, so a caller sees edits only by asking again.
 */
#include "ZrAverageWageView.h"

#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrPriceTimeWidget.h"
#include "ZrVBoxLayout.h"

namespace {
constexpr int maxCommentLength = 80;
}

ZrAverageWageView::ZrAverageWageView(ZrAverageWage wage, QWidget *parent)
    : ZrWidget(parent)
    , m_priceWidget(new ZrPriceTimeWidget(nullptr))
    , m_commentEdit(new ZrLineEdit(nullptr))
    , m_priceLabel(new ZrLabel(nullptr))
    , m_commentLabel(new ZrLabel(nullptr))
    , m_wage(std::move(wage))
{
    createLayout();
    init();
    retranslateUi();
}

ZrAverageWage ZrAverageWageView::getAverageWage() const
{
    ZrAverageWage wage = m_wage;
    wage.setPriceValue(m_priceWidget->getPriceTime().getPriceValue());
    wage.setComment(m_commentEdit->text());
    return wage;
}

void ZrAverageWageView::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setEnabled(!readOnly);
}

void ZrAverageWageView::retranslateUi()
{
    ZrWidget::retranslateUi();
    m_priceWidget->retranslateUi();
    m_priceLabel->setText(tr("Price pro time unit"));
    m_commentLabel->setText(tr("Comment"));
}

void ZrAverageWageView::commentCanged(const QString &text)
{
    // setText raises textChanged again, so a text of 85 characters comes in a second time with 80,
    // passes this test and ends the nesting.
    if (text.size() > maxCommentLength)
        m_commentEdit->setText(text.left(maxCommentLength));
}

void ZrAverageWageView::createLayout()
{
    auto *layout = new ZrVBoxLayout();
    layout->addWidget(m_priceLabel);
    m_priceWidget->setMargin(0);
    layout->addWidget(m_priceWidget);
    layout->addWidget(m_commentLabel);
    layout->addWidget(m_commentEdit);
    // Takes up the spare height, so the fields stay together at the top.
    layout->addItem(new QSpacerItem(-1, -1, QSizePolicy::Expanding, QSizePolicy::Expanding));
    setLayout(layout);
}

void ZrAverageWageView::init()
{
    m_priceWidget->setPriceTime(m_wage);
    m_priceWidget->setMinPrice(0);
    m_commentEdit->setText(m_wage.getComment());
    // Connected after the text is filled in, so loading a comment does not run commentCanged.
    connect(m_commentEdit, &QLineEdit::textChanged, this, &ZrAverageWageView::commentCanged);
}
