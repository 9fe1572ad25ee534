/*
 * Collects the folder, name and frame setting for the next prompt and hands them to the system's
 * file panel just before showing it, turning the panel's 0 for confirmed into true. The panel
 * object is kept between prompts, and the path and writer chosen are read from it afterwards. The
 * setters therefore have to run before a show call and the getters after it.
 */
#include "TpFileBrowserController.h"

TpFileBrowserController::TpFileBrowserController()
    : m_saveOptionController(tpPort<WindowsPort>().createSaveOptionController())
{
}

TpFileBrowserController::~TpFileBrowserController() = default;

TpFileBrowserControllerImpl* TpFileBrowserController::implementation()
{
    // A creation that gives null is tried again at the next prompt.
    if (!m_implementation)
        m_implementation = TpSystemFileBrowserControllerImpl::createInstance();
    return m_implementation.get();
}

bool TpFileBrowserController::showOpen()
{
    TpFileBrowserControllerImpl* browser = implementation();
    if (!browser)
        return false;
    browser->setDefaultDirectory(m_defaultFolder);
    return browser->showOpen(m_hasFrames) == 0;
}

bool TpFileBrowserController::showSave(bool saveAsCopy)
{
    TpFileBrowserControllerImpl* browser = implementation();
    if (!browser)
        return false;
    browser->setDefaultDirectory(m_defaultFolder);
    browser->setDefaultName(m_defaultName);
    return browser->showSave(saveAsCopy, m_saveOptionController.get(), m_hasFrames, false, &m_exportOptions) == 0;
}

bool TpFileBrowserController::showExport(const qoExportOptions& options)
{
    // Kept in a member, so a later plain save passes these options too, with the export flag
    // false.
    m_exportOptions = options;
    TpFileBrowserControllerImpl* browser = implementation();
    if (!browser)
        return false;
    browser->setDefaultDirectory(m_defaultFolder);
    browser->setDefaultName(m_defaultName);
    return browser->showSave(false, m_saveOptionController.get(), m_hasFrames, true, &m_exportOptions) == 0;
}

qoString::IString TpFileBrowserController::getFilePath() const
{
    return m_implementation ? m_implementation->getFilePath() : qoString::IString();
}

qoImageFileIO* TpFileBrowserController::getPreferredFileIO() const
{
    return m_implementation ? m_implementation->getPreferredFileIO() : nullptr;
}
