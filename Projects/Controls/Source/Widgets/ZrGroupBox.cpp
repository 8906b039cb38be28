/*
 * Collapses a group box to its title while it is unchecked. Toggling, showing and switching the
 * mode all lead to checkStateChanged, which shows or hides the direct child widgets.
 */
#include "ZrGroupBox.h"

ZrGroupBox::ZrGroupBox(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
{
    connect(this, &QGroupBox::toggled, this, &ZrGroupBox::checkStateChanged);
}

ZrGroupBox::ZrGroupBox(QWidget *parent)
    : QGroupBox(parent)
{
    connect(this, &QGroupBox::toggled, this, &ZrGroupBox::checkStateChanged);
}

ZrGroupBox::~ZrGroupBox() = default;

void ZrGroupBox::retranslateUi()
{
}

void ZrGroupBox::setExpandOnChecking(bool on)
{
    // Has to come before setChecked, whose toggled signal runs checkStateChanged and needs the new
    // flag.
    m_expandOnChecking = on;
    if (on) {
        setCheckable(true);
        setChecked(false);
    } else {
        setCheckable(false);
    }
    checkStateChanged(isChecked());
}

bool ZrGroupBox::isExpandOnChecking() const
{
    return m_expandOnChecking;
}

void ZrGroupBox::showEvent(QShowEvent *)
{
    checkStateChanged(isChecked());
}

void ZrGroupBox::checkStateChanged(bool aState)
{
    if (!m_expandOnChecking)
        return;
    // Overwrites any style sheet set on the box elsewhere; the border goes while it is collapsed.
    setStyleSheet(aState ? QString() : QStringLiteral("border:0px;"));
    for (QObject *child : children()) {
        if (auto *widget = qobject_cast<QWidget *>(child))
            widget->setVisible(aState);
    }
}
