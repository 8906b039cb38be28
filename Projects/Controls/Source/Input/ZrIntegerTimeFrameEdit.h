#pragma once

#include "ZrComboBox.h"
#include "ZrControlsExport.h"
#include "ZrDoubleSpinBox.h"
#include "ZrGroupBox.h"
#include "ZrHBoxLayout.h"
#include "ZrLabel.h"
#include "ZrTimeMode.h"

#include <QPair>

// A span "from - to" in a unit of time, in a checkable group box that collapses to its title
// while unchecked.
class ZRCONTROLS_EXPORT ZrIntegerTimeFrameEdit : public ZrGroupBox
{
    Q_OBJECT

public:
    ZrIntegerTimeFrameEdit(const QString &title, double from, double to, int decimals, bool showUnit,
                           ZrTimeMode mode, QWidget *parent);
    explicit ZrIntegerTimeFrameEdit(QWidget *parent = nullptr);
    ~ZrIntegerTimeFrameEdit() override;

    // No entry is selected for a mode outside the unit list.
    void setValues(double from, double to, ZrTimeMode mode);
    // The unit is 0 when no entry is selected.
    ZrTimeMode values(double &from, double &to) const;
    ZrTimeMode values(QPair<double, double> &range) const;
    void setRange(double fromMin, double fromMax, double toMin, double toMax);
    // The trailing label follows the flag at the next change of the check state.
    void setShowSepAfter(bool show, const QString &text);
    void clear();

    void retranslateUi() override;

private slots:
    void checkStateChanged(bool aState);

private:
    void build();

    ZrHBoxLayout m_layout;
    ZrDoubleSpinBox m_from;
    ZrLabel m_separator;
    ZrDoubleSpinBox m_to;
    ZrComboBox m_unit;
    ZrLabel m_trailing;
    bool m_showUnit = true;
    bool m_showTrailing = false;
};
