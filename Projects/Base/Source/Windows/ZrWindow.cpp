/*
 * Ties a window's geometry to a setting and guards closing against lost edits. Once a name is
 * given and the flags are on, the first show reads the stored text and the destructor writes the
 * current one; both steps do nothing without a name or a ZrApplicationImpl instance.
 */
#include "ZrWindow.h"

#include "ZrApplication.h"
#include "ZrApplicationImpl.h"
#include "ZrMessageBox.h"
#include "ZrProcessWindows.h"
#include "ZrSettings.h"

ZrWindow::ZrWindow(QWidget *parent, Qt::WindowFlags flags, bool hasToolBar, bool toolbarSetHighestWidth)
    : ZrBaseWindow(parent, flags, hasToolBar, toolbarSetHighestWidth)
{
}

ZrWindow::~ZrWindow()
{
    if (m_saveGeometryOnClose)
        saveGeometrySetting();
}

void ZrWindow::useStandardForGeometrySettings(const QString &name)
{
    m_geometrySettingName = name;
    m_loadGeometryOnShow = true;
    m_saveGeometryOnClose = true;
}

void ZrWindow::loadGeometrySetting()
{
    const ZrApplicationImpl *application = ZrApplicationImpl::instance();
    if (m_geometrySettingName.isEmpty() || !application || application->getResetToDefaultWindowPositions())
        return;
    const QString text = ZrSettings::instance()->readString(m_geometrySettingName);
    if (!text.isEmpty())
        loadFrameGeometry(text);
}

void ZrWindow::saveGeometrySetting() const
{
    const ZrApplicationImpl *application = ZrApplicationImpl::instance();
    if (m_geometrySettingName.isEmpty() || !application || application->getServiceMode())
        return;
    // Reading the geometry changes nothing; ZrWidget only offers it as a non-const member.
    ZrSettings::write(m_geometrySettingName, const_cast<ZrWindow *>(this)->saveGeometry());
}

void ZrWindow::firstShowEvent(QShowEvent *event)
{
    // Loaded before the base handles the first show, so that it already finds the stored geometry.
    // An empty setting leaves the geometry as it is.
    if (m_loadGeometryOnShow)
        loadGeometrySetting();
    ZrBaseWindow::firstShowEvent(event);
}

void ZrWindow::showAboutProgram()
{
    ShowAboutProgramWin(GetHWNDForWidget(this));
}

bool ZrQueryCloseDiscardingChanges(ZrWindow &window, bool &closeAllowed)
{
    if (closeAllowed)
        return true;
    if (window.isWindowModified()
        && ZrQuestion(&window, ZrWindow::tr("Question"),
                      ZrWindow::tr("The options were changed. Are you sure, that you want to discard all changes?"),
                      Zr::Yes | Zr::No)
               != Zr::Yes)
        return false;
    // Set before reject(), so that a close query raised from within it returns at the top instead
    // of asking again. An unmodified window gets here without a question.
    closeAllowed = true;
    window.reject();
    return true;
}
