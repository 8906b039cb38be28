/*
 * Sets up a flat, frameless area and stores its title before signalling, so receivers can read it
 * back through title().
 */
#include "ZrFilterEditorWindow.h"

ZrFilterEditorWindow::ZrFilterEditorWindow(QWidget *parent)
    : ZrFilterEditorArea(parent)
{
    setExpandOnChecking(false);
    setFlat(true);
    setStyleSheet(QStringLiteral("ZrFilterEditorWindow {border:0px;}"));
}

ZrFilterEditorWindow::~ZrFilterEditorWindow() = default;

void ZrFilterEditorWindow::setTitle(const QString &title)
{
    m_title = title;
    emit titleChanged(m_title);
}
