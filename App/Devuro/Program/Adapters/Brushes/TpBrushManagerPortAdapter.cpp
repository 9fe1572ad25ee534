/*
 * Hands each call to the single brush manager, or for the icon folders to the custom-brush
 * manager; both are looked up at the time of the call, so no pointer to them is kept. The only
 * state is a flag that stops load() from connecting the shutdown listeners twice. The two
 * library-file calls turn the manager's error message into the port's error argument.
 */
#include "TpBrushManagerPortAdapter.h"

#include "TpApplication.h"
#include "TpBrushManager.h"
#include "TpCustomBrushManager.h"
#include "TpQBrushEditorDialogController.h"

void TpBrushManagerPortAdapter::load(const qoOS::Filename& folder)
{
    TpBrushManager& brushes = TpBrushManager::theOne();
    // While there is no application the flag stays false and the next load tries again; the
    // brushes are loaded either way.
    if (!m_listening) {
        if (TpApplication* application = TpApplication::theOne()) {
            brushes.listenForShutdown(application->shutdownSignal());
            // Connected later, so heard first: the last edit is written
            // while the library is still open.
            TpQBrushEditorDialogController::instance().listenForShutdown(application->shutdownSignal());
            m_listening = true;
        }
    }
    brushes.load(folder.path);
}

void TpBrushManagerPortAdapter::store(const qoOS::Filename& folder)
{
    TpBrushManager::theOne().store(folder.path);
}

void TpBrushManagerPortAdapter::readLegacyBrushPreferences(const qoOS::Filename& folder)
{
    TpBrushManager::theOne().readLegacyBrushPreferences(folder);
}

void TpBrushManagerPortAdapter::addCustomBrushesToMM()
{
    TpBrushManager::theOne().addCustomBrushesToMM();
}

bool TpBrushManagerPortAdapter::loadFromFile(const qoString::IString& path, qoString::IString& error)
{
    TpBrushManager& brushes = TpBrushManager::theOne();
    // error is written only on failure, so text from an earlier call survives a success.
    if (brushes.loadFromFile(path, qoString::IString(), true))
        return true;
    error = brushes.getErrorMessage();
    return false;
}

bool TpBrushManagerPortAdapter::saveAs(const qoString::IString& path, qoString::IString& error)
{
    TpBrushManager& brushes = TpBrushManager::theOne();
    if (brushes.saveAs(path, true))
        return true;
    error = brushes.getErrorMessage();
    return false;
}

void TpBrushManagerPortAdapter::setReloading(bool on)
{
    TpBrushManager::theOne().setSuspendReset(on);
}

void TpBrushManagerPortAdapter::updateDirectories()
{
    TpCustomBrushManager::makeMeTheOne()->updateDirectories();
}

qoString::IString TpBrushManagerPortAdapter::commonIconsDirectory()
{
    return TpCustomBrushManager::makeMeTheOne()->commonIconsDirectory();
}
