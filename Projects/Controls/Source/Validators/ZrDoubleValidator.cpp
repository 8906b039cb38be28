/*
 * Tightens QDoubleValidator's answer for numbers out of range. The base class rates first, and
 * only its Intermediate answers are parsed again and compared with bottom and top, where the two
 * policies may turn them into Invalid.
 */
#include "ZrDoubleValidator.h"

ZrDoubleValidator::ZrDoubleValidator(QObject *parent)
    : QDoubleValidator(parent)
{
}

ZrDoubleValidator::~ZrDoubleValidator() = default;

QValidator::State ZrDoubleValidator::validate(QString &input, int &pos) const
{
    const State state = QDoubleValidator::validate(input, pos);
    if (state != Intermediate)
        return state;
    bool ok = false;
    const double value = locale().toDouble(input, &ok);
    // Unfinished text that is not yet a number stays Intermediate under either policy.
    if (!ok)
        return Intermediate;
    if (value > top() && m_aboveMaximumPolicy == OutOfRangeInvalid)
        return Invalid;
    // With a bottom of 10 and OutOfRangeInvalid, a typed "1" is already Invalid, even as the start
    // of "15".
    if (value < bottom())
        return m_belowMinimumPolicy == OutOfRangeInvalid ? Invalid : Intermediate;
    return Intermediate;
}

ZrDoubleValidator::OutOfRangePolicy ZrDoubleValidator::getBelowMinimumPolicy() const
{
    return m_belowMinimumPolicy;
}

void ZrDoubleValidator::setBelowMinimumPolicy(OutOfRangePolicy policy)
{
    m_belowMinimumPolicy = policy;
}

ZrDoubleValidator::OutOfRangePolicy ZrDoubleValidator::getAboveMaximumPolicy() const
{
    return m_aboveMaximumPolicy;
}

void ZrDoubleValidator::setAboveMaximumPolicy(OutOfRangePolicy policy)
{
    m_aboveMaximumPolicy = policy;
}
