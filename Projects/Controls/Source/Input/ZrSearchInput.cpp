/*
 * Builds a search row from a caption, a line edit and a clear button, and turns their events into
 * two signals. Typed text leaves as searchChanged once the edit reports a pause. Clearing runs
 * through one action, shared by the button and clearSearch, which empties the edit and then emits
 * searchCleared.
 */
#include "ZrSearchInput.h"

#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrStandardActions.h"
#include "ZrToolbarButton.h"
#include "ZrUpDownKeyPressForwarder.h"

namespace {
constexpr int SearchDelayMs = 500;
}

ZrSearchInput::ZrSearchInput(QWidget *parent)
    : ZrWidget(parent)
    , m_caption(new ZrLabel(this))
    , m_lineEdit(new ZrLineEdit(this))
    , m_clearAction(new ZrClearSearchAction(this))
    , m_clearButton(new ZrToolbarButton(m_clearAction, this))
    , m_layout(new ZrHBoxLayout(this))
{
    // Gives the mnemonic in the caption its target: with "&Find:", Alt+F moves the focus to the
    // edit.
    m_caption->setBuddy(m_lineEdit);
    m_lineEdit->setDelayedEdit(true, SearchDelayMs);
    m_lineEdit->setSelectAllOnFocus(Qt::NoFocusReason, true);
    // Focus given to the whole widget lands in the edit.
    setFocusProxy(m_lineEdit);

    m_layout->addWidget(m_caption);
    m_layout->addWidget(m_lineEdit);
    m_layout->addWidget(m_clearButton);
    const int margin = ZrHighDpi::getDpiAdjustedMargin(0, this);
    m_layout->setContentsMargins(margin, margin, margin, margin);
    m_layout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, this));

    // The field is already empty when searchCleared arrives.
    connect(m_lineEdit, &ZrLineEdit::textChangedDelayed, this, &ZrSearchInput::searchChanged);
    connect(m_clearAction, &QAction::triggered, m_lineEdit, &QLineEdit::clear);
    // Qt calls slots in the order of their connection, so this has to stay after the connection to
    // clear.
    connect(m_clearAction, &QAction::triggered, this, &ZrSearchInput::searchCleared);

    // Called from a constructor, this runs the version of this class, not an override in a
    // subclass.
    retranslateUi();
}

ZrSearchInput::~ZrSearchInput() = default;

void ZrSearchInput::retranslateUi()
{
    m_caption->setText(tr("&Find:"));
    ZrWidget::retranslateUi();
}

QString ZrSearchInput::text() const
{
    return m_lineEdit->text();
}

void ZrSearchInput::setText(const QString &text)
{
    m_lineEdit->setText(text);
}

ZrLineEdit *ZrSearchInput::lineEdit() const
{
    return m_lineEdit;
}

void ZrSearchInput::forwardUpDownKeyPressesTo(QWidget *target)
{
    // No pointer is kept, so this class cannot take a forwarder back later.
    new ZrUpDownKeyPressForwarder(this, target, this);
}

void ZrSearchInput::clearSearch()
{
    // Triggering the action, rather than clearing the edit directly, also emits searchCleared.
    m_clearAction->trigger();
}

void ZrSearchInput::selectSearch()
{
    m_lineEdit->selectAll();
    m_lineEdit->setFocus();
}

void ZrSearchInput::setReadAndCopyOnly(bool enabled)
{
    m_lineEdit->setReadAndCopyOnly(enabled);
}
