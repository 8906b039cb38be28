#pragma once

#include "ZrControlsExport.h"

#include <QGridLayout>

class QParallelAnimationGroup;
class QPushButton;

// Five navigation buttons over a grouped view: first and previous group at the left, next and
// last group at the right, play in the middle. The side buttons are enabled (and fade in) only
// while shown; visibility says whether a move exists.
class ZRCONTROLS_EXPORT ZrNavigationOverlayLayout : public QGridLayout
{
    Q_OBJECT

public:
    explicit ZrNavigationOverlayLayout(QWidget *parent = nullptr);
    ~ZrNavigationOverlayLayout() override;

signals:
    void notifyShowFirstGroup();
    void notifyShowPrevGroup();
    void notifyShowNextGroup();
    void notifyShowLastGroup();
    void notifyPlay();

public slots:
    void setFirstAndPrevButtonsEnabled(bool enable);
    void setLastAndNextButtonsEnabled(bool enable);
    void setPlayButtonEnabled(bool enable);
    void showButtons(bool show);

private:
    void updateButtonsState();
    void updateButtonsStateWithAnimation();

    QPushButton *m_firstGroupButton;
    QPushButton *m_prevGroupButton;
    QPushButton *m_nextGroupButton;
    QPushButton *m_lastGroupButton;
    QPushButton *m_playButton;
    QParallelAnimationGroup *m_fadeInGroup;
    bool m_buttonsShown = false;
    bool m_playVisible = false;
    bool m_firstPrevVisible = false;
    bool m_lastNextVisible = false;
};
