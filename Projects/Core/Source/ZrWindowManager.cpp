/*
 * Keeps the registry of windows behind a single shared manager. Every registration ends in the
 * overload that takes a handle, which enters it in m_model and gives its id a config in s_configs;
 * unregistering removes both. Lookups go to the model, and the filter models handed out are built
 * over that same model. The C functions at the end offer the registry to Delphi forms through
 * plain ids and pointers.
 */
#include "ZrWindowManager.h"

#include "ZrGlobalDelpiWindowHandle.h"
#include "ZrWindowManagerWindowListModel.h"
#include "ZrWindowManagerWindowListSortFilterModel.h"
#include "ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel.h"
#include "ZrWindowSwitcherShowOnlyMainWindowFilterModel.h"

#include <unordered_map>

namespace {

std::shared_ptr<ZrWindowManager> s_instance;
// Configs by handle id, kept in step with the model by registering and unregistering. References
// into this map survive later insertions and end only when their own entry is erased.
std::unordered_map<unsigned int, ZrWindowManagerWindowConfig> s_configs;

// Handed out for every id that is not registered; it can never be changed.
ZrWindowManagerWindowConfig &invalidConfig()
{
    // One object serves all unknown ids. It is reset on each call, so whatever an earlier caller
    // wrote into it is gone.
    static ZrWindowManagerWindowConfig config;
    config = ZrWindowManagerWindowConfig();
    return config;
}

} // namespace

ZrWindowManager::ZrWindowManager()
    : m_model(std::make_shared<ZrWindowManagerWindowListModel>())
{ }

ZrWindowManager::~ZrWindowManager() = default;

// Creates the manager on the first call; afterwards everyone shares ownership of the same one.
std::shared_ptr<ZrWindowManager> ZrWindowManager::Instance()
{
    if (!s_instance)
        s_instance.reset(new ZrWindowManager);
    return s_instance;
}

// The handle must not be null. The other overloads that register something lead here.
void ZrWindowManager::registerWindow(const ZrGlobalWindowHandle::Pointer &handle)
{
    m_model->registerWindowHandle(handle);
    const unsigned int id = handle->handleId();
    // Registering the same id again keeps the existing config with its settings.
    if (s_configs.find(id) == s_configs.end())
        s_configs.emplace(id, ZrWindowManagerWindowConfig(id));
}

ZrGlobalWindowHandle::Pointer
ZrWindowManager::registerWindow(QWidget *window, const ZrGlobalWindowHandle::Pointer &parent,
                                ZrWindowType type, std::function<void()> activateCallback)
{
    ZrGlobalWindowHandle::Pointer handle = ZrGlobalWindowHandle::GetOrCreateHandle(
        window, parent, type, std::move(activateCallback));
    registerWindow(handle);
    return handle;
}

// The parent widget only gets a handle of the standard type here; it is not itself passed on for
// registration.
ZrGlobalWindowHandle::Pointer
ZrWindowManager::registerWindow(QWidget *window, QWidget *parent, ZrWindowType type,
                                std::function<void()> activateCallback)
{
    // No parent widget: a window without a logical parent.
    const ZrGlobalWindowHandle::Pointer parentHandle
        = parent ? ZrGlobalWindowHandle::GetOrCreateHandle(parent, ZrWindowTypeStandard, {})
                 : ZrGlobalWindowHandle::Pointer();
    return registerWindow(window, parentHandle, type, std::move(activateCallback));
}

// Without a stated parent, the main window's handle becomes the logical parent.
ZrGlobalWindowHandle::Pointer
ZrWindowManager::registerWindow(QWidget *window, ZrWindowType type,
                                std::function<void()> activateCallback)
{
    return registerWindow(window, ZrGlobalWindowHandle::GetMainWindowHandle(), type,
                          std::move(activateCallback));
}

// The returned id is what the C functions later use to find the form again.
unsigned int ZrWindowManager::registerWindow(unsigned int *form)
{
    const ZrGlobalWindowHandle::Pointer handle
        = ZrGlobalWindowHandle::GetOrCreateHandle(form, ZrWindowTypeStandard);
    registerWindow(handle);
    return handle->handleId();
}

unsigned int ZrWindowManager::registerWindow(HWND)
{
    return 0;
}

void ZrWindowManager::unregisterWindow(const ZrGlobalWindowHandle::Pointer &handle)
{
    // Read before the model lets go of the handle, so the erase below no longer depends on it.
    const unsigned int id = handle->handleId();
    m_model->unregisterWindowHandle(handle);
    s_configs.erase(id);
}

void ZrWindowManager::unregisterWindow(unsigned int handleId)
{
    // An unknown id leaves model and configs untouched.
    if (!handleExists(handleId))
        return;
    m_model->unregisterWindowHandle(m_model->getHandle(handleId));
    s_configs.erase(handleId);
}

// Does nothing for a window the model does not know. The id is fetched first, because the lookup
// goes through the model and the entry is about to leave it.
void ZrWindowManager::unregisterWindow(QWidget *window)
{
    const unsigned int id = getGlobalWindowHandleId(window);
    if (const ZrGlobalWindowHandle::Pointer handle = m_model->getHandle(window)) {
        m_model->unregisterWindowHandle(handle);
        s_configs.erase(id);
    }
}

bool ZrWindowManager::isWindowRegistred(const ZrGlobalWindowHandle::Pointer &handle)
{
    return m_model->isWindowHandleRegistred(handle);
}

bool ZrWindowManager::isWindowRegistred(unsigned int handleId)
{
    return m_model->isWindowHandleRegistred(handleId);
}

bool ZrWindowManager::isWindowRegistred(QWidget *window)
{
    // A window without a handle is looked up as id 0.
    return m_model->isWindowHandleRegistred(getGlobalWindowHandleId(window));
}

ZrGlobalWindowHandle::Pointer ZrWindowManager::getGlobalWindowHandle(unsigned int handleId)
{
    return m_model->getHandle(handleId);
}

unsigned int ZrWindowManager::getGlobalWindowHandleId(QWidget *window)
{
    const ZrGlobalWindowHandle::Pointer handle = m_model->getHandle(window);
    return handle ? handle->handleId() : 0;
}

unsigned int ZrWindowManager::getGlobalWindowHandleId(HWND)
{
    return 0;
}

bool ZrWindowManager::handleExists(unsigned int handleId) const
{
    return m_model->getHandle(handleId) != nullptr;
}

// Returns a reference for reading and changing settings. An unregistered id gets the shared
// default object, so changes made there do not last. A registered id gets its own entry, valid
// until the window is unregistered.
ZrWindowManagerWindowConfig &ZrWindowManager::getConfigForHandle(unsigned int handleId)
{
    if (!isWindowRegistred(handleId))
        return invalidConfig();
    auto entry = s_configs.find(handleId);
    // Covers an id that the model knows but that has no config yet; it gets a fresh one now.
    if (entry == s_configs.end())
        entry = s_configs.emplace(handleId, ZrWindowManagerWindowConfig(handleId)).first;
    return entry->second;
}

ZrWindowManagerWindowConfig &
ZrWindowManager::getConfigForHandle(const ZrGlobalWindowHandle::Pointer &handle)
{
    return getConfigForHandle(handle->handleId());
}

// Each call makes a new filter model, while the list beneath it is the manager's own m_model, the
// one registration changes.
ZrWindowManagerWindowListSortFilterModel *ZrWindowManager::createWindowListModel(QObject *parent)
{
    return new ZrWindowManagerWindowListSortFilterModel(m_model, parent);
}

ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel *
ZrWindowManager::createWindowSwitcherDocksAndTabsModel(QObject *parent)
{
    return new ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel(m_model, parent);
}

ZrWindowSwitcherShowOnlyMainWindowFilterModel *
ZrWindowManager::createWindowSwitcherMainWindowModel(QObject *parent)
{
    return new ZrWindowSwitcherShowOnlyMainWindowFilterModel(m_model, parent);
}

// Replaces any earlier handler; passing an empty function brings back the result for no handler.
void ZrWindowManager::setDeleteDialogSettingsForKeyHandler(
    DeleteDialogSettingsForKeyHandler handler)
{
    m_deleteDialogSettingsForKey = std::move(handler);
}

void ZrWindowManager::setDeleteAllDialogSettingsAfterConfirmationHandler(
    DeleteAllDialogSettingsHandler handler)
{
    m_deleteAllDialogSettings = std::move(handler);
}

int ZrWindowManager::deleteDialogSettingsForKey(const char *key)
{
    // The work is left to the installed handler; -1 means none is set.
    return m_deleteDialogSettingsForKey ? m_deleteDialogSettingsForKey(key) : -1;
}

int ZrWindowManager::deleteAllDialogSettingsAfterConfirmation(QWidget *parent)
{
    // Here a missing handler gives -2, unlike the -1 for a single key.
    return m_deleteAllDialogSettings ? m_deleteAllDialogSettings(parent) : -2;
}

extern "C" {

// Registers the form first, because the handle that stores the callback is then found by the new
// id. The id is returned even if the handle is of another kind and the callback is not stored.
unsigned int WindowManagerRegisterDelphiFormAsWindow(unsigned int *form,
                                                     void (*activateCallback)(unsigned int))
{
    const unsigned int id = ZrWindowManager::Instance()->registerWindow(form);
    if (auto *handle
        = dynamic_cast<ZrGlobalDelpiWindowHandle *>(ZrGlobalWindowHandle::GetHandle(id).get()))
        handle->setActivateDelphiFormHandler(activateCallback);
    return id;
}

void WindowManagerUnregisterDelphiForm(unsigned int handleId)
{
    ZrWindowManager::Instance()->unregisterWindow(handleId);
}

unsigned int *WindowManagerGetDelphiFormForHandleId(unsigned int handleId)
{
    const ZrGlobalWindowHandle::Pointer handle
        = ZrWindowManager::Instance()->getGlobalWindowHandle(handleId);
    // The cast also fails for a null handle, so an unknown id and a window that is no Delphi form
    // both give null.
    if (!dynamic_cast<ZrGlobalDelpiWindowHandle *>(handle.get()))
        return nullptr;
    // Kept in a local because get_if returns a pointer into the variant. It gives null when the
    // variant holds another kind of pointer.
    const auto pointer = handle->internalWindowPointer();
    unsigned int *const *form = std::get_if<unsigned int *>(&pointer);
    return form ? *form : nullptr;
}

int WindowManagerDeleteDialogSettingsForKey(const char *key)
{
    return ZrWindowManager::Instance()->deleteDialogSettingsForKey(key);
}

int WindowManagerDeleteAllDialogSettingsAfterConfirmation()
{
    // This C entry point takes no widget, so the handler must accept a null parent.
    return ZrWindowManager::Instance()->deleteAllDialogSettingsAfterConfirmation(nullptr);
}
}
