/*
 * Provides the bar above a grid with search text, options, filter buttons, row limit menu and row
 * count, and turns user input into signals. Internal slots pass through raise or
 * onRowLimitChangedInternal, which emit at once or, while signals are withheld, note the event in
 * a pending flag. setWithholdSignals(false) then replays the noted events through the event loop.
 * Added widgets go in at m_insertPosition, which keeps them left of the stretching spacer, with
 * the row count and help button to its right. The setting name for the row count has to be set
 * before the first show.
 */
#include "ZrGridFindWin.h"

#include "ZrAction.h"
#include "ZrComboBox.h"
#include "ZrHBoxLayout.h"
#include "ZrIcon.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrSettings.h"
#include "ZrToolButton.h"

#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QSpacerItem>

namespace {

ZrToolButton *makeButton(const QString &stockIcon, QWidget *parent)
{
    auto *button = new ZrToolButton(parent);
    // An empty name leaves the icon to a default action set later, as addStockWidget does.
    if (!stockIcon.isEmpty())
        button->setIcon(ZrIcon::FromStock(stockIcon, 16));
    button->setAutoRaise(true);
    button->setFixedSize(25, 25);
    return button;
}

// 1234567 as "1.234.567".
QString groupedCount(int count)
{
    QString digits = QString::number(count);
    const int first = digits.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Dots go in from the right, so the positions still to come do not shift: 1234567 gets one at
    // 4, then one at 1. The bound skips a minus sign, which leaves -123 without a dot.
    for (int i = digits.size() - 3; i > first; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    return digits;
}

} // namespace

ZrGridFindWin::ZrGridFindWin(QWidget *parent)
    : ZrWidget(parent)
    , m_layout(new ZrHBoxLayout(this))
    , m_spacer(new QSpacerItem(-1, 0, QSizePolicy::Expanding, QSizePolicy::Preferred))
    , m_searchLabel(new ZrLabel(this))
    , m_searchEdit(new ZrLineEdit(this))
    , m_options(new ZrComboBox(this))
    , m_filter(new ZrComboBox(this))
    , m_clearButton(makeButton(QStringLiteral("bin"), this))
    , m_filterButton(makeButton(QStringLiteral("action_filter_add"), this))
    , m_filterResetButton(makeButton(QStringLiteral("action_filter_remove"), this))
    , m_rowLimitButton(new ZrToolButton(this))
    , m_showRowsAction(new ZrAction(ZrIcon::FromStock(QStringLiteral("numbers"), 16), QString(), this))
    , m_rowLimitMenu(new QMenu(this))
    , m_rowLimitGroup(new QActionGroup(this))
    , m_setRowLimitAction(new ZrAction(this))
    , m_noRowLimitAction(new ZrAction(this))
    , m_helpButton(makeButton(QStringLiteral("info_question"), this))
    , m_rowsLabel(new ZrLabel(this))
{
    m_layout->setContentsMargins(3, 3, 3, 3);
    m_layout->setSpacing(3);

    m_searchLabel->setWordWrap(false);
    m_searchLabel->setBuddy(m_searchEdit);
    m_searchEdit->setDelayedEdit(true, 500);
    m_searchEdit->setFixedWidth(200);
    m_searchEdit->installEventFilter(this);
    m_options->setFixedWidth(200);
    m_filter->setFixedWidth(200);

    m_showRowsAction->setCheckable(true);
    m_setRowLimitAction->setCheckable(true);
    m_setRowLimitAction->setChecked(true);
    m_noRowLimitAction->setCheckable(true);
    m_rowLimitGroup->setExclusive(true);
    m_rowLimitGroup->addAction(m_setRowLimitAction);
    m_rowLimitGroup->addAction(m_noRowLimitAction);
    m_rowLimitMenu->addAction(m_showRowsAction);
    m_rowLimitMenu->addSeparator();
    m_rowLimitMenu->addAction(m_setRowLimitAction);
    m_rowLimitMenu->addAction(m_noRowLimitAction);

    m_rowLimitButton->setAutoRaise(true);
    m_rowLimitButton->setFixedSize(37, 25);
    m_rowLimitButton->setMenu(m_rowLimitMenu);
    // The button's main part toggles its default action, the row count, while the arrow beside it
    // opens the menu with the limit choices.
    m_rowLimitButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_rowLimitButton->setDefaultAction(m_showRowsAction);

    m_rowsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_rowsLabel->setMinimumWidth(40);
    m_rowsLabel->setWordWrap(false);

    m_layout->addWidget(m_searchLabel);
    m_layout->addWidget(m_searchEdit);
    m_layout->addWidget(m_clearButton);
    m_layout->addWidget(m_options);
    m_layout->addWidget(m_filter);
    m_layout->addWidget(m_filterButton);
    m_layout->addWidget(m_filterResetButton);
    m_layout->addWidget(m_rowLimitButton);
    // Eight widgets are in the layout here, so the position is 8, the place the spacer takes next.
    // Whatever is inserted there pushes the spacer to the right.
    m_insertPosition = m_layout->count();
    m_layout->addItem(m_spacer);
    m_layout->addWidget(m_rowsLabel);
    m_layout->addWidget(m_helpButton);

    // These two are passed over when signals are withheld, so typing can go on meanwhile.
    m_alwaysEnabled = {m_searchLabel, m_searchEdit};

    // Connections by SIGNAL and SLOT text are resolved at run time: after renaming a slot this
    // still compiles, but the connection fails with a mere warning.
    connect(m_options, SIGNAL(currentIndexChanged(int)), this, SLOT(onChangedInternal()));
    connect(m_searchEdit, SIGNAL(delayedEditFinished()), this, SLOT(onChangedInternal()));
    connect(m_searchEdit, SIGNAL(returnPressed()), this, SLOT(onReturnPressedInternal()));
    connect(m_filterButton, SIGNAL(clicked()), this, SLOT(onFilterClickedInternal()));
    connect(m_filterResetButton, SIGNAL(clicked()), this, SLOT(onResetFilterClickedInternal()));
    connect(m_clearButton, SIGNAL(clicked()), this, SLOT(clearSearch()));
    connect(m_rowLimitGroup, SIGNAL(triggered(QAction *)), this, SLOT(changeRowLimit(QAction *)));

    retranslateUi();
    updateAmountOfRows(0);
}

ZrGridFindWin::~ZrGridFindWin() = default;

ZrLineEdit &ZrGridFindWin::edit() { return *m_searchEdit; }

QString ZrGridFindWin::searchText() const { return m_searchEdit->text(); }

void ZrGridFindWin::setSearchText(const QString &text) { m_searchEdit->setText(text); }

bool ZrGridFindWin::isSearchTextEmpty() const { return m_searchEdit->text().isEmpty(); }

void ZrGridFindWin::addOption(const QString &text, const QVariant &data) { m_options->addItem(QIcon(), text, data); }

void ZrGridFindWin::clearOptions() { m_options->clear(); }

QVariant ZrGridFindWin::optionData() const
{
    // Without a selection the result is -1, which differs from the invalid QVariant of an option
    // added without data.
    if (m_options->currentIndex() < 0)
        return QVariant(-1);
    return m_options->currentData(Qt::UserRole);
}

void ZrGridFindWin::selectOption(const QVariant &data)
{
    for (int i = 0; i < m_options->count(); ++i) {
        // The first option with equal data wins; if none matches, the selection stays as it was.
        if (m_options->itemData(i, Qt::UserRole) == data) {
            m_options->setCurrentIndex(i);
            return;
        }
    }
}

void ZrGridFindWin::setOptionsVisible(bool visible) { m_options->setVisible(visible); }

void ZrGridFindWin::setFilterVisible(bool visible) { m_filter->setVisible(visible); }

void ZrGridFindWin::setFindBarVisible(bool visible)
{
    m_searchLabel->setVisible(visible);
    m_searchEdit->setVisible(visible);
    m_clearButton->setVisible(visible);
}

void ZrGridFindWin::setFilteringEnabled(bool aEnabled)
{
    m_searchEdit->setEnabled(aEnabled);
    m_clearButton->setEnabled(aEnabled);
    m_filterButton->setEnabled(aEnabled);
    m_filterResetButton->setEnabled(aEnabled);
}

void ZrGridFindWin::setChangingRowLimitEnabled(bool enabled)
{
    // The menu keeps its row count entry; just the two limit choices disappear.
    m_setRowLimitAction->setVisible(enabled);
    m_noRowLimitAction->setVisible(enabled);
}

void ZrGridFindWin::setHelpAction(QAction *action) { m_helpButton->setDefaultAction(action); }

void ZrGridFindWin::setShowRowsSetting(const QString &name) { m_showRowsSetting = name; }

QString ZrGridFindWin::showRowSettings() const { return m_showRowsSetting; }

void ZrGridFindWin::setWithholdSignals(bool on)
{
    if (on == m_withholding)
        return;
    // The pending events are copied and cleared before the mode switches, so a new withholding
    // phase starts empty and a release replays what was noted exactly once.
    const bool rowLimit = m_pendingRowLimit;
    const ZrGridBuffer::RowLimit rowLimitValue = m_pendingRowLimitValue;
    const bool returnPressed = m_pendingReturnPressed;
    const bool changed = m_pendingChanged;
    const bool filterClicked = m_pendingFilterClicked;
    const bool resetFilterClicked = m_pendingResetFilterClicked;
    const bool previous = m_pendingPrevious;
    const bool next = m_pendingNext;
    m_pendingRowLimit = m_pendingReturnPressed = m_pendingChanged = m_pendingFilterClicked = false;
    m_pendingResetFilterClicked = m_pendingPrevious = m_pendingNext = false;
    m_pendingRowLimitValue = ZrGridBuffer::NoRowLimit;
    m_withholding = on;

    if (on) {
        m_withheldDisabled.clear();
        for (int i = 0; i < m_layout->count(); ++i) {
            QWidget *widget = m_layout->itemAt(i)->widget();
            // The spacer has no widget and is skipped. isEnabledTo asks for the widget's state
            // relative to the bar, so a disabled bar does not make its children look disabled.
            // Remembering just the widgets switched off here keeps those that were disabled before
            // from being enabled on release.
            if (widget && !m_alwaysEnabled.contains(widget) && widget->isEnabledTo(this)) {
                widget->setEnabled(false);
                m_withheldDisabled.append(widget);
            }
        }
        return;
    }

    for (QWidget *widget : qAsConst(m_withheldDisabled))
        widget->setEnabled(true);
    m_withheldDisabled.clear();
    // Queued calls run once control is back in the event loop, after the caller has finished its
    // own work. The order is fixed, row limit first and next last, whatever order the events came
    // in. Signals are found by name, so these strings must follow a renaming, and the row limit
    // type must be known to Qt's meta type system to be queued.
    if (rowLimit)
        QMetaObject::invokeMethod(this, "rowLimitChanged", Qt::QueuedConnection,
                                  Q_ARG(ZrGridBuffer::RowLimit, rowLimitValue));
    if (returnPressed)
        QMetaObject::invokeMethod(this, "returnPressed", Qt::QueuedConnection);
    if (changed)
        QMetaObject::invokeMethod(this, "changed", Qt::QueuedConnection);
    if (filterClicked)
        QMetaObject::invokeMethod(this, "filterClicked", Qt::QueuedConnection);
    if (resetFilterClicked)
        QMetaObject::invokeMethod(this, "resetFilterClicked", Qt::QueuedConnection);
    if (previous)
        QMetaObject::invokeMethod(this, "previous", Qt::QueuedConnection);
    if (next)
        QMetaObject::invokeMethod(this, "next", Qt::QueuedConnection);
}

ZrToolButton &ZrGridFindWin::filterButton() { return *m_filterButton; }

ZrToolButton &ZrGridFindWin::filterResetButton() { return *m_filterResetButton; }

ZrToolButton *ZrGridFindWin::actionButton(QAction *action) const
{
    // Plain buttons such as the clear button have no default action, so without this check a null
    // action would match the first of them.
    if (!action)
        return nullptr;
    for (int i = 0; i < m_layout->count(); ++i) {
        auto *button = qobject_cast<ZrToolButton *>(m_layout->itemAt(i)->widget());
        if (button && button->defaultAction() == action)
            return button;
    }
    return nullptr;
}

ZrToolButton *ZrGridFindWin::takeButton(ZrGridFindWin::FindButtons button)
{
    ZrToolButton *taken = nullptr;
    switch (button) {
    case ClearButton: taken = m_clearButton; break;
    case FilterButton: taken = m_filterButton; break;
    case FilterResetButton: taken = m_filterResetButton; break;
    case RowLimitButton: taken = m_rowLimitButton; break;
    case HelpButton: taken = m_helpButton; break;
    }
    // Leaving the layout does not change the Qt parent: the button still belongs to the bar until
    // the caller places it under another widget.
    if (taken)
        m_layout->removeWidget(taken);
    return taken;
}

void ZrGridFindWin::addWidget(QWidget *widget)
{
    m_layout->insertWidget(m_insertPosition, widget);
    ++m_insertPosition;
}

void ZrGridFindWin::insertWidget(int index, QWidget *widget)
{
    // The cap keeps the widget left of the spacer: with the initial position 8, an index of 10
    // becomes 8. The position then grows by one to stay at the spacer.
    m_layout->insertWidget(qMin(index, m_insertPosition), widget);
    ++m_insertPosition;
}

void ZrGridFindWin::insertWidget(QAction *after, QWidget *widget)
{
    ZrToolButton *button = actionButton(after);
    // An action without a button in the layout, or a null one, puts the widget behind those added
    // so far.
    if (!button) {
        addWidget(widget);
        return;
    }
    m_layout->insertWidget(m_layout->indexOf(button) + 1, widget);
    ++m_insertPosition;
}

// Asking for a place behind the row count, initially index 9, gives 10, which the index overload
// caps to the place before the spacer.
void ZrGridFindWin::insertWidget(QWidget *after, QWidget *widget) { insertWidget(indexOfWidget(after) + 1, widget); }

void ZrGridFindWin::insertWidgetBefore(QAction *before, QWidget *widget)
{
    ZrToolButton *button = actionButton(before);
    if (!button) {
        addWidget(widget);
        return;
    }
    m_layout->insertWidget(m_layout->indexOf(button), widget);
    ++m_insertPosition;
}

void ZrGridFindWin::insertWidgetBefore(QWidget *before, QWidget *widget) { insertWidget(indexOfWidget(before), widget); }

int ZrGridFindWin::indexOfWidget(QWidget *widget) const { return m_layout->indexOf(widget); }

ZrAction *ZrGridFindWin::addStockWidget(ZrBaseWindow::ZrStockButton kind)
{
    QString icon;
    switch (kind) {
    case ZrBaseWindow::sbNew: icon = QStringLiteral("action_add"); break;
    case ZrBaseWindow::sbDelete: icon = QStringLiteral("action_delete"); break;
    case ZrBaseWindow::sbCopy: icon = QStringLiteral("action_copy"); break;
    case ZrBaseWindow::sbEdit: icon = QStringLiteral("action_edit"); break;
    case ZrBaseWindow::sbRefresh: icon = QStringLiteral("action_refresh"); break;
    case ZrBaseWindow::sbFilter: icon = QStringLiteral("action_filter"); break;
    // Other kinds still get a button and an action, but without an icon; the caller can set one on
    // the returned action.
    default: break;
    }
    ZrToolButton *button = makeButton(QString(), this);
    auto *action = new ZrAction(this);
    if (!icon.isEmpty())
        action->setIcon(ZrIcon::FromStock(icon, 16));
    if (kind == ZrBaseWindow::sbRefresh) {
        action->setText(tr("Refresh"));
        action->setToolTip(tr("The table will be cleared and then filled according to the filter you have set."));
    }
    // As the default action it supplies the button's icon, text and tooltip, and lets actionButton
    // find the button again when the action is passed to the insert methods. The bar is the
    // action's parent and deletes it.
    button->setDefaultAction(action);
    addWidget(button);
    return action;
}

void ZrGridFindWin::setBuddy(QObject *buddy)
{
    if (!buddy)
        return;
    // Being matched by name, the slots can belong to any QObject that declares selectNext() and
    // selectPrevious(). A further call adds connections and leaves an earlier buddy connected.
    connect(this, SIGNAL(next()), buddy, SLOT(selectNext()));
    connect(this, SIGNAL(previous()), buddy, SLOT(selectPrevious()));
}

void ZrGridFindWin::retranslateUi()
{
    m_searchLabel->setText(tr("Find:"));
    m_filterButton->setToolTip(tr("Open the filter dialog"));
    m_filterResetButton->setToolTip(tr("Resets the filter"));
    m_clearButton->setToolTip(tr("Clears the input of the field on the left."));
    m_showRowsAction->setText(tr("Show row count"));
    m_showRowsAction->setToolTip(tr("Shows or hides the amount of rows."));
    m_setRowLimitAction->setText(tr("Set row limit"));
    m_noRowLimitAction->setText(tr("No row limit"));
    ZrWidget::retranslateUi();
}

void ZrGridFindWin::clearSearch() { m_searchEdit->setText(QString()); }

void ZrGridFindWin::updateAmountOfRows(int aCount)
{
    // The text is set even while the label is hidden, so switching the row count on shows the
    // latest number.
    m_rowsLabel->setText(tr("Rows:") + QLatin1Char(' ') + groupedCount(aCount));
}

void ZrGridFindWin::firstShowEvent(QShowEvent *event)
{
    // The button takes over the visibility of its help action; without an action it is left alone.
    if (QAction *help = m_helpButton->defaultAction())
        m_helpButton->setVisible(help->isVisible());
    const bool show = !m_showRowsSetting.isEmpty() && ZrSettings::instance()->readBool(m_showRowsSetting);
    m_showRowsAction->setChecked(show);
    m_rowsLabel->setVisible(show);
    // Connected after setChecked, so restoring the stored state does not call showRowsClicked and
    // write the setting back.
    connect(m_showRowsAction, SIGNAL(toggled(bool)), this, SLOT(showRowsClicked(bool)));
    ZrWidget::firstShowEvent(event);
}

bool ZrGridFindWin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchEdit) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Up and Down move the selection in the buddy while the focus stays in the search
            // field. Returning true consumes the key; other keys fall through to false and reach
            // the field as usual.
            if (key == Qt::Key_Up) {
                emit previous();
                return true;
            }
            if (key == Qt::Key_Down) {
                emit next();
                return true;
            }
        }
        return false;
    }
    return QObject::eventFilter(watched, event);
}

void ZrGridFindWin::raise(bool &pending, void (ZrGridFindWin::*signal)())
{
    // The flag records that the event happened, not how often: five changes while withheld end in
    // one changed signal on release.
    if (m_withholding)
        pending = true;
    else
        (this->*signal)();
}

void ZrGridFindWin::onRowLimitChangedInternal(ZrGridBuffer::RowLimit aValue)
{
    if (!m_withholding) {
        emit rowLimitChanged(aValue);
        return;
    }
    // Handled apart from raise because this signal carries a value; if the limit changes several
    // times while withheld, the last value is the one sent.
    m_pendingRowLimit = true;
    m_pendingRowLimitValue = aValue;
}

void ZrGridFindWin::onReturnPressedInternal() { raise(m_pendingReturnPressed, &ZrGridFindWin::returnPressed); }

void ZrGridFindWin::onChangedInternal() { raise(m_pendingChanged, &ZrGridFindWin::changed); }

void ZrGridFindWin::onFilterClickedInternal() { raise(m_pendingFilterClicked, &ZrGridFindWin::filterClicked); }

void ZrGridFindWin::onResetFilterClickedInternal()
{
    raise(m_pendingResetFilterClicked, &ZrGridFindWin::resetFilterClicked);
}

void ZrGridFindWin::onPreviousInternal() { raise(m_pendingPrevious, &ZrGridFindWin::previous); }

void ZrGridFindWin::onNextInternal() { raise(m_pendingNext, &ZrGridFindWin::next); }

void ZrGridFindWin::changeRowLimit(QAction *aAction)
{
    // The group holds two actions, so whatever is not the "no limit" action means the limit from
    // the settings.
    onRowLimitChangedInternal(aAction == m_noRowLimitAction ? ZrGridBuffer::NoRowLimit
                                                            : ZrGridBuffer::SettingsRowLimit);
}

void ZrGridFindWin::showRowsClicked(bool bShow)
{
    m_rowsLabel->setVisible(bShow);
    // Without a setting name the choice lasts as long as this bar and is not stored.
    if (!m_showRowsSetting.isEmpty())
        ZrSettings::write(m_showRowsSetting, bShow);
}
