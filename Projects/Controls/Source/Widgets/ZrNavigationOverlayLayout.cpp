/*
 * Stacks three sub-layouts in one grid cell, so the side buttons lie over the same area as the
 * play button, and turns clicks into signals. Two independent states drive the side buttons:
 * whether a move exists sets their visibility, and whether the overlay is shown sets their enabled
 * state, which the style sheets turn into drawn or fully transparent. The setters store a flag and
 * have updateButtonsState() apply all flags again; showButtons() also runs the fade. The play
 * button follows its own flag and takes no part in the fade.
 */
#include "ZrNavigationOverlayLayout.h"

#include "ZrAspectRatioBoxLayout.h"

#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The :disabled rule removes the image and makes both colours transparent, so a disabled button
// keeps its place in the layout while nothing of it is drawn.
QPushButton *sideButton(const QString &image)
{
    auto *button = new QPushButton();
    button->setStyleSheet(
        QStringLiteral("QPushButton {image: url(%1); font-size: 14pt; font-weight: bold; border: none;}    :enabled "
                       "{color: rgba(128, 128, 128, 100);  background-color: rgba(64, 64, 64, 0)}    :disabled "
                       "{color: rgba(0, 0, 0, 0);  background-color: rgba(0, 0, 0, 0); image: none}    :hover "
                       "{color: rgba(128, 128, 128, 240);  background-color: rgba(64, 64, 64, 50)}")
            .arg(image));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return button;
}

} // namespace

ZrNavigationOverlayLayout::ZrNavigationOverlayLayout(QWidget *parent)
    : QGridLayout(parent)
    , m_firstGroupButton(sideButton(QStringLiteral(":Images/Overlay-FirstGroup.png")))
    , m_prevGroupButton(sideButton(QStringLiteral(":Images/Overlay-PrevGroup.png")))
    , m_nextGroupButton(sideButton(QStringLiteral(":Images/Overlay-NextGroup.png")))
    , m_lastGroupButton(sideButton(QStringLiteral(":Images/Overlay-LastGroup.png")))
    , m_playButton(new QPushButton())
    , m_fadeInGroup(new QParallelAnimationGroup(this))
{
    m_playButton->setStyleSheet(
        QStringLiteral("QPushButton {image: url(%1); font-size: 14pt; font-weight: bold; border: none; color: rgba(0, "
                       "0, 0, 0); background-color: rgba(0, 0, 0, 0)}    :disabled {color: rgba(0, 0, 0, 0);  "
                       "background-color: rgba(0, 0, 0, 0); image: none}    :hover {image: url(%2)}")
            .arg(QStringLiteral(":Images/Overlay-Play.png"), QStringLiteral(":Images/Overlay-Play-Hover.png")));
    m_playButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    for (QPushButton *button : {m_firstGroupButton, m_prevGroupButton, m_nextGroupButton, m_lastGroupButton}) {
        // Each button needs its own effect, since setGraphicsEffect() takes ownership and an
        // effect serves one widget at a time.
        auto *effect = new QGraphicsOpacityEffect(button);
        effect->setOpacity(1.0);
        button->setGraphicsEffect(effect);
        auto *fade = new QPropertyAnimation(effect, "opacity");
        fade->setEasingCurve(QEasingCurve::Linear);
        fade->setDuration(300);
        // Opacity rises linearly from 0 to 1 in 300 ms, so it is 0.5 after 150 ms. The group takes
        // ownership of the animation and runs all four in parallel.
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        m_fadeInGroup->addAnimation(fade);
    }

    auto *left = new QVBoxLayout();
    // The stretches 2, 2, 1, 2 keep free space above and below and give the previous-group button
    // twice the weight of the first-group one; the right column mirrors this.
    left->addStretch(2);
    left->addWidget(m_prevGroupButton, 2);
    left->addWidget(m_firstGroupButton, 1);
    left->addStretch(2);
    auto *right = new QVBoxLayout();
    right->addStretch(2);
    right->addWidget(m_nextGroupButton, 2);
    right->addWidget(m_lastGroupButton, 1);
    right->addStretch(2);

    auto *play = new ZrAspectRatioBoxLayout(QBoxLayout::TopToBottom, nullptr);
    play->addStretch(1);
    play->addWidget(m_playButton, 6);
    play->addStretch(1);
    // With stretches 1, 6, 1 a width of 800 pixels splits into about 100, 600 and 100, less the
    // spacing; the play layout above uses the same ratio vertically.
    auto *centre = new QHBoxLayout();
    centre->addStretch(1);
    centre->addLayout(play, 6);
    centre->addStretch(1);

    // An aligned item takes its preferred size at its edge instead of filling the cell, which
    // leaves the middle to the unaligned centre layout.
    addLayout(left, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    addLayout(right, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    addLayout(centre, 0, 0);

    // All flags start as false, so this hides the five buttons. They may have no parent widget
    // yet, and a parentless button made visible would open as a window of its own.
    updateButtonsState();

    connect(m_firstGroupButton, &QPushButton::clicked, this, &ZrNavigationOverlayLayout::notifyShowFirstGroup);
    connect(m_prevGroupButton, &QPushButton::clicked, this, &ZrNavigationOverlayLayout::notifyShowPrevGroup);
    connect(m_nextGroupButton, &QPushButton::clicked, this, &ZrNavigationOverlayLayout::notifyShowNextGroup);
    connect(m_lastGroupButton, &QPushButton::clicked, this, &ZrNavigationOverlayLayout::notifyShowLastGroup);
    connect(m_playButton, &QPushButton::clicked, this, &ZrNavigationOverlayLayout::notifyPlay);
}

ZrNavigationOverlayLayout::~ZrNavigationOverlayLayout() = default;

void ZrNavigationOverlayLayout::setFirstAndPrevButtonsEnabled(bool enable)
{
    // Does not touch m_buttonsShown: while the overlay is not shown, the buttons take up room but
    // stay blank and cannot be clicked.
    m_firstPrevVisible = enable;
    updateButtonsState();
}

void ZrNavigationOverlayLayout::setLastAndNextButtonsEnabled(bool enable)
{
    m_lastNextVisible = enable;
    updateButtonsState();
}

void ZrNavigationOverlayLayout::setPlayButtonEnabled(bool enable)
{
    m_playVisible = enable;
    updateButtonsState();
}

void ZrNavigationOverlayLayout::showButtons(bool show)
{
    m_buttonsShown = show;
    updateButtonsStateWithAnimation();
}

void ZrNavigationOverlayLayout::updateButtonsState()
{
    // The play button is left out on purpose of this loop's state: it stays clickable whenever it
    // is visible, with or without the pointer over the overlay.
    for (QPushButton *button : {m_firstGroupButton, m_prevGroupButton, m_nextGroupButton, m_lastGroupButton})
        button->setEnabled(m_buttonsShown);
    m_firstGroupButton->setVisible(m_firstPrevVisible);
    m_prevGroupButton->setVisible(m_firstPrevVisible);
    m_nextGroupButton->setVisible(m_lastNextVisible);
    m_lastGroupButton->setVisible(m_lastNextVisible);
    m_playButton->setVisible(m_playVisible);
}

void ZrNavigationOverlayLayout::updateButtonsStateWithAnimation()
{
    // start() does nothing on a running group, so stopping first makes the fade begin again at 0.
    // Hiding has no fade: the buttons are disabled below and go blank at once.
    m_fadeInGroup->stop();
    if (m_buttonsShown)
        m_fadeInGroup->start();
    updateButtonsState();
}
