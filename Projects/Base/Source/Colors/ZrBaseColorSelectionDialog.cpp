/*
 * Lets the user choose a colour from two groups of squares or a standard picker and keeps the
 * latest choice. Both groups report a selected square through selectedColorChanged, which ends in
 * updateSelectedColor. The base squares are filled on firstShown and searched for the default
 * colour on notifyShow, so the filling has to come first.
 */
#include "ZrBaseColorSelectionDialog.h"

#include "ZrBaseColors.h"
#include "ZrColorSelectionGroupWidget.h"
#include "ZrStockIcon.h"
#include "ZrToolBarButton.h"

#include <QColorDialog>

ZrBaseColorSelectionDialog::ZrBaseColorSelectionDialog(const std::shared_ptr<ZrBaseColors> &baseColors,
                                                       const QColor &defaultColor, QWidget *parent)
    : ZrWindow(parent, {}, true, true)
    , m_baseColors(baseColors)
    , m_baseGroup(new ZrColorSelectionGroupWidget({}, 16, 64))
    , m_extraGroup(new ZrColorSelectionGroupWidget({}, 16, 16))
    , m_selectedColor(defaultColor)
{
    setDefaultColor(defaultColor);
    setWindowTitle(tr("Color selection"));
    useStandardToolBar();

    auto *more = new ZrToolBarButton;
    more->setIcon(ZrStockIcon::color(16));
    more->setText(tr("More Colors"));
    more->setToolTip(tr("Opens a color picker"));
    more->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(more, &ZrToolBarButton::clicked, this, &ZrBaseColorSelectionDialog::showColorPicker);
    addToolBarButton(more);

    m_baseGroup->setTitle(tr("Base colors"));
    insertWidget(1, m_baseGroup);
    m_extraGroup->setTitle(tr("Extra colors"));
    m_extraGroup->hide();
    insertWidget(2, m_extraGroup);
    for (ZrColorSelectionGroupWidget *group : {m_baseGroup, m_extraGroup}) {
        connect(group, &ZrColorSelectionGroupWidget::selectedColorChanged, this,
                &ZrBaseColorSelectionDialog::updateSelectedColor);
        // The click that starts a double click has already focused the square and so reported its
        // colour; accept needs none.
        connect(group, &ZrColorSelectionGroupWidget::colorRectDoubleClicked, this,
                &ZrBaseColorSelectionDialog::accept);
    }
    connect(this, &ZrBaseColorSelectionDialog::firstShown, this, &ZrBaseColorSelectionDialog::loadBaseColors);
    connect(this, &ZrBaseColorSelectionDialog::notifyShow, this, &ZrBaseColorSelectionDialog::focusOnDefaultColor);
}

ZrBaseColorSelectionDialog::ZrBaseColorSelectionDialog(const std::shared_ptr<ZrBaseColors> &baseColors,
                                                       QWidget *parent)
    : ZrBaseColorSelectionDialog(baseColors, QColor(Qt::white), parent)
{
}

ZrBaseColorSelectionDialog::~ZrBaseColorSelectionDialog() = default;

void ZrBaseColorSelectionDialog::setDefaultColor(const QColor &color)
{
    m_defaultColor = color;
    // Colour comparison includes alpha: a half-transparent red would miss an opaque red in the
    // palette, while its opaque copy is found.
    m_defaultColor.setAlphaF(1.0);
}

void ZrBaseColorSelectionDialog::loadBaseColors()
{
    for (const QColor &color : m_baseColors->asList())
        m_baseGroup->addColor(color);
}

void ZrBaseColorSelectionDialog::focusOnDefaultColor()
{
    if (m_baseGroup->selectColor(m_defaultColor))
        return;
    // Gives the base group a starting square for the Tab key without reporting its colour, since
    // the choice here is the default colour.
    m_baseGroup->selectFirst();
    if (!m_extraGroup->selectColor(m_defaultColor))
        addExtraColor(m_defaultColor);
}

void ZrBaseColorSelectionDialog::addExtraColor(const QColor &color)
{
    m_extraGroup->addColor(color);
    // Sets the choice directly, so it holds even when the new square gets no focus event yet, as
    // in an inactive window.
    updateSelectedColor(color);
}

void ZrBaseColorSelectionDialog::showColorPicker()
{
    QColorDialog picker(this);
    if (picker.exec() != QDialog::Accepted)
        return;
    const QColor picked = picker.selectedColor();
    // Only the extra group is searched, so picking the same colour twice reuses its square there.
    if (!m_extraGroup->selectColor(picked))
        addExtraColor(picked);
}

void ZrBaseColorSelectionDialog::updateSelectedColor(const QColor &color)
{
    m_selectedColor = color;
}
