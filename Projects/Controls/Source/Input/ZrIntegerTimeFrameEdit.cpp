/*
 * Builds a checkable group box whose check state shows or hides the two spin boxes, the labels and
 * the unit list. Both constructors call build before setValues, because the unit list must be
 * filled before a mode can be found in it. The mode is kept as item data, so finding and reading
 * it does not depend on the translated names.
 */
#include "ZrIntegerTimeFrameEdit.h"

#include <QSpacerItem>

ZrIntegerTimeFrameEdit::ZrIntegerTimeFrameEdit(const QString &title, double from, double to, int decimals,
                                               bool showUnit, ZrTimeMode mode, QWidget *parent)
    : ZrGroupBox(title, parent)
    , m_showUnit(showUnit)
{
    build();
    // Decimals first, so the values are rounded once, to the given decimals.
    m_from.setDecimals(decimals);
    m_to.setDecimals(decimals);
    setValues(from, to, mode);
}

ZrIntegerTimeFrameEdit::ZrIntegerTimeFrameEdit(QWidget *parent)
    : ZrGroupBox(parent)
{
    build();
    setValues(0, 0, ZrTimeModeHours);
}

ZrIntegerTimeFrameEdit::~ZrIntegerTimeFrameEdit() = default;

void ZrIntegerTimeFrameEdit::build()
{
    // The parts are members, not heap objects. They are destroyed before the base class and leave
    // their parent then, so Qt does not delete them a second time.
    m_from.setParent(this);
    m_separator.setParent(this);
    m_to.setParent(this);
    m_unit.setParent(this);
    m_trailing.setParent(this);

    setCheckable(true);
    setLayout(&m_layout);
    m_layout.addWidget(&m_from);
    m_layout.addWidget(&m_separator);
    m_layout.addWidget(&m_to);
    m_layout.addWidget(&m_trailing);
    m_layout.addWidget(&m_unit);
    // Takes up the spare width, which keeps the fields together at the start of the row. The
    // layout owns the item.
    m_layout.addItem(new QSpacerItem(-1, 0, QSizePolicy::Expanding, QSizePolicy::Preferred));
    m_from.setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_to.setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_layout.setContentsMargins(7, 7, 7, 7);
    m_layout.setSpacing(7);
    retranslateUi();
    connect(this, SIGNAL(toggled(bool)), this, SLOT(checkStateChanged(bool)));
    setChecked(false);
    // toggled is sent only on a real change, so the collapsed state is also set directly.
    checkStateChanged(false);
}

void ZrIntegerTimeFrameEdit::setValues(double from, double to, ZrTimeMode mode)
{
    // A spin box clamps a value to its range, so setRange has to come before values that need a
    // wider one.
    m_from.setValue(from);
    m_to.setValue(to);
    m_unit.setCurrentIndex(m_unit.findData(int(mode), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

ZrTimeMode ZrIntegerTimeFrameEdit::values(double &from, double &to) const
{
    from = m_from.value();
    to = m_to.value();
    return ZrTimeMode(m_unit.currentData(Qt::UserRole).toInt());
}

ZrTimeMode ZrIntegerTimeFrameEdit::values(QPair<double, double> &range) const
{
    return values(range.first, range.second);
}

void ZrIntegerTimeFrameEdit::setRange(double fromMin, double fromMax, double toMin, double toMax)
{
    // A current value outside the new range is moved to the nearer bound.
    m_from.setRange(fromMin, fromMax);
    m_to.setRange(toMin, toMax);
}

void ZrIntegerTimeFrameEdit::setShowSepAfter(bool show, const QString &text)
{
    m_showTrailing = show;
    m_trailing.setText(text);
}

void ZrIntegerTimeFrameEdit::clear()
{
    // The range still applies: with a minimum of 1 the field shows 1, not 0. The unit and the
    // ranges are left as they are.
    m_from.setValue(0);
    m_to.setValue(0);
    setChecked(false);
}

void ZrIntegerTimeFrameEdit::retranslateUi()
{
    m_unit.clear();
    m_unit.addItem(tr("Minutes"), int(ZrTimeModeMinutes));
    m_unit.addItem(tr("Hours"), int(ZrTimeModeHours));
    m_unit.addItem(tr("Days"), int(ZrTimeModeDays));
    m_unit.addItem(tr("Weeks"), int(ZrTimeModeWeeks));
    m_unit.addItem(tr("Month"), int(ZrTimeModeMonths));
    m_unit.addItem(tr("Years"), int(ZrTimeModeYears));
    m_separator.setText(QStringLiteral(" - "));
}

void ZrIntegerTimeFrameEdit::checkStateChanged(bool aState)
{
    // The empty string removes the borderless style again when the box is checked.
    setStyleSheet(aState ? QString() : QStringLiteral("border:0px;"));
    m_from.setVisible(aState);
    m_to.setVisible(aState);
    m_separator.setVisible(aState);
    // The trailing label and the unit list each need their own flag as well as the check state.
    m_trailing.setVisible(aState && m_showTrailing);
    m_unit.setVisible(aState && m_showUnit);
}
