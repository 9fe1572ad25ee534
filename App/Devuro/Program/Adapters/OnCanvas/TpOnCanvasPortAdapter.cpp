/*
 * Answers the shell's calls on the on-canvas controls by passing them to the colour pad's single
 * instance, the marking-menu classes and the crash clean-up functions. The tool-ring menus are the
 * part that carries state: a failed read notes the file's path in m_damagedMenusFile, and the next
 * write to that path keeps a copy before replacing it. A read therefore has to come before the
 * write for a damaged file to be kept.
 */
#include "TpOnCanvasPortAdapter.h"

#include <sys/stat.h>

#include "DocumentsPort.h"
#include "TpApplicationMMHost.h"
#include "TpColorPad.h"
#include "TpCrashCleanup.h"
#include "TpMM.h"
#include "TpMMControls.h"
#include "TpMMItemImages.h"
#include "TpOutsideXMLFile.h"
#include "TpZaveduMMData.h"
#include "TpZaveduMMIO.h"
#include "qoCocoaMarkCallbacks.h"
#include "qoFile.h"
#include "qoLog.h"

namespace {

// A null or empty path, or one that stat cannot reach, counts as not existing.
bool exists(const qoString::IString& path)
{
    const char* bytes = path.asUTF8();
    struct stat info;
    return bytes && *bytes && stat(bytes, &info) == 0;
}

} // namespace

void TpOnCanvasPortAdapter::readZaveduMMPresets(const qoOS::Filename& folder)
{
    TpZaveduMMIO io;
    io.ourSetLocation(folder);
    const qoString::IString path = io.testPath().path;
    // A missing file, as in a folder not written to yet, passes silently; a file that is there but
    // fails to read goes on to the log.
    if (io.read(TpZaveduMMData::sZaveduMMPresetMap()) || !exists(path))
        return;
    qoLog::wlog(TpOutsideXMLFile::kLogCategory, L"%S cannot be read; the tool-ring menus keep what they hold",
                path.asWChar());
    m_damagedMenusFile = path;
}

void TpOnCanvasPortAdapter::writeZaveduMMPresets(const qoOS::Filename& folder)
{
    qoOS::File(folder.path).makeDirectoryAll();
    TpZaveduMMIO io;
    io.ourSetLocation(folder);
    const qoString::IString path = io.testPath().path;
    // The path is compared so that a write to another folder leaves the note standing. The copy is
    // taken before io.write reaches the same path, and the note is then cleared so that later
    // writes make no further copy.
    if (!m_damagedMenusFile.isEmpty() && m_damagedMenusFile == path) {
        TpOutsideXMLFile::keepDamagedCopy(path);
        m_damagedMenusFile = qoString::IString();
    }
    if (!io.write(TpZaveduMMData::sZaveduMMPresetMap(), false, 0))
        qoLog::wlog(TpOutsideXMLFile::kLogCategory, L"%S could not be written; the previous file is kept",
                    path.asWChar());
}

bool TpOnCanvasPortAdapter::getBrushId(unsigned int command, unsigned int& brush)
{
    return TpMMControls::getBrushId(command, brush);
}

std::unique_ptr<OnCanvasPort::MarkingMenus> TpOnCanvasPortAdapter::createMarkingMenus()
{
    return std::make_unique<TpMM>(std::make_unique<TpApplicationMMHost>());
}

void TpOnCanvasPortAdapter::installImageBlender()
{
    qoCocoaMarkCallbacks::setImageBlenderCallBack(TpMMItemImages::ImageBlender);
}

OnCanvasPort::CrashCleanup TpOnCanvasPortAdapter::crashCleanup()
{
    // The mark is handed over before the function is returned, so it is in place by the time the
    // caller can arm the clean-up.
    setCrashCleanupMark(tpPort<DocumentsPort>().prepareCrashMark());
    return &cleanup;
}

bool TpOnCanvasPortAdapter::isColorPuckVisible()
{
    return TpColorPad::instance()->visible();
}

void TpOnCanvasPortAdapter::toggleColorPuck()
{
    TpColorPad::instance()->toggle();
}

void TpOnCanvasPortAdapter::initColorPuck()
{
    TpColorPad::instance()->init();
}
