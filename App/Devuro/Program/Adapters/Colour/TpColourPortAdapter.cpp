/*
 * Connects the shell's colour port to the colour stores, their preset files and the colour
 * windows. Each file's read and write share a damage mark: a failed load records the path, and the
 * next store to that path moves the file aside before writing. The palette and the two colour
 * editors are reached through their singletons, whereas the marker library is made and wired to
 * the brush editor at its first show. Registration also adds a process-wide listener that resets
 * both preset stores.
 */
#include "TpColourPortAdapter.h"

#include <memory>

#include <QMainWindow>

#include "TpCocoaTavixLibraryDialog.h"
#include "TpColorPaletteController.h"
#include "TpColorlessBrush.h"
#include "TpColorlessModeHost.h"
#include "TpMacTavixLibraryController.h"
#include "TpModelessDialogManager.h"
#include "TpQBrushEditorDialogController.h"
#include "TpApplication.h"
#include "WindowControllerPort.h"
#include "TpColorPalettePane.h"
#include "TpColorPresetIO.h"
#include "TpColorPresets.h"
#include "TpOutsideXMLFile.h"
#include "TpQColorEditorWindowController.h"
#include "TpQEditorColorPresetIO.h"
#include "TpQEditorColorPresets.h"
#include "TpServiceRegistry.h"
#include "TpSystemColorEditorController.h"
#include "qoFile.h"
#include "qoLog.h"
#include "qoPersistentData.h"
#include "qoPreferenceResetEventHandler.h"
#include "qoTavixPreset.h"
#include "qoTavixPresetIO.h"

namespace {

// The palette's reset bit of qoPersistentData::PrefResetType.
constexpr unsigned int kResetColourPalette = 2;

// A file that exists but cannot be read is named in the log and remembered,
// to be moved aside before the next store replaces it.
void noteRead(const qoPersistentDataIO& io, bool read, qoString::IString& damaged)
{
    const qoString::IString& path = io.testPath().path;
    // A missing file is no damage, since a first start has none. Both this case and a good read
    // leave an earlier mark as it was.
    if (read || !qoOS::doesFileExist(io.testPath()))
        return;
    qoLog::wlog(TpOutsideXMLFile::kLogCategory, L"%S cannot be read; the colours keep what they hold",
                path.asWChar());
    damaged = path;
}

void readPresets(const TpColorPresetIO& io, TpColorPresets& presets, qoString::IString& damaged)
{
    int skipped = 0;
    const bool read = io.read(presets, &skipped);
    // Skipped colours are reported apart from a failed read and do not by themselves mark the file
    // as damaged.
    if (skipped > 0)
        qoLog::wlog(TpOutsideXMLFile::kLogCategory, L"%S: %d colours were skipped", io.testPath().path.asWChar(),
                    skipped);
    noteRead(io, read, damaged);
}

// Writes through write() into the folder, first moving aside a damaged file
// that the load found.
template <class Write>
void writeFile(const qoOS::Filename& folder, const qoPersistentDataIO& io, qoString::IString& damaged, Write write)
{
    // The folder may not exist before the first store, so it is made before anything is written
    // into it.
    qoOS::File(folder.path).makeDirectoryAll();
    const qoString::IString& path = io.testPath().path;
    // The path is compared as well, because the store may go to another folder than the load did;
    // a file there was not the one found damaged.
    if (!damaged.isEmpty() && damaged == path) {
        TpOutsideXMLFile::keepDamagedCopy(path);
        // Cleared so that only one store moves a file aside. Otherwise the next store would move
        // away the good file written below.
        damaged = qoString::IString();
    }
    // A failed write goes no further than the log, because the port's write methods return nothing
    // to the caller.
    if (!write())
        qoLog::wlog(TpOutsideXMLFile::kLogCategory, L"%S could not be written; the previous file is kept",
                    path.asWChar());
}

void writePresets(const qoOS::Filename& folder, const TpColorPresetIO& io, const TpColorPresets& presets,
                  qoString::IString& damaged)
{
    // The lambda captures by reference, which holds because writeFile runs it before returning.
    writeFile(folder, io, damaged, [&] { return io.write(presets); });
}

// Both stores back to their built-in colours on a reset of the colour
// palette; the chips that show them are redrawn by their own windows.
class PresetsResetListener : public qoPreferenceResetEventHandler
{
public:
    void OnToResetData(qoPersistentData::PrefResetType type) override
    {
        // The type is a set of bits, so a combined reset counts too: 15 contains 2 and resets the
        // colours, while 1 and 8 do not.
        if (!(type & kResetColourPalette))
            return;
        TpColorPresets::theOne()->reset();
        TpQEditorColorPresets::theOne()->reset();
    }
    void OnToUpdateUI(qoPersistentData::PrefResetType) override {}
};

} // namespace

void TpColourPortAdapter::readTavixPresets(const qoOS::Filename& folder)
{
    qoTavixPresetIO io;
    // The location comes first, because both the read and the path put in the log and the damage
    // mark depend on it.
    io.ourSetLocation(folder);
    noteRead(io, io.read(*qoTavixPreset::sTavixPresetMap()), m_damagedTavix);
}

void TpColourPortAdapter::writeTavixPresets(const qoOS::Filename& folder)
{
    qoTavixPresetIO io;
    io.ourSetLocation(folder);
    writeFile(folder, io, m_damagedTavix, [&] { return io.write(*qoTavixPreset::sTavixPresetMap(), false, 0); });
}

void TpColourPortAdapter::readColorPresets(const qoOS::Filename& folder)
{
    TpColorPresetIO io;
    io.ourSetLocation(folder);
    // Each store has its own mark, so damage in one file never causes another to be moved aside.
    readPresets(io, *TpColorPresets::theOne(), m_damagedPalette);
}

void TpColourPortAdapter::writeColorPresets(const qoOS::Filename& folder)
{
    TpColorPresetIO io;
    io.ourSetLocation(folder);
    writePresets(folder, io, *TpColorPresets::theOne(), m_damagedPalette);
}

void TpColourPortAdapter::readEditorColorPresets(const qoOS::Filename& folder)
{
    TpQEditorColorPresetIO io;
    io.ourSetLocation(folder);
    readPresets(io, *TpQEditorColorPresets::theOne(), m_damagedEditor);
}

void TpColourPortAdapter::writeEditorColorPresets(const qoOS::Filename& folder)
{
    TpQEditorColorPresetIO io;
    io.ourSetLocation(folder);
    writePresets(folder, io, *TpQEditorColorPresets::theOne(), m_damagedEditor);
}

void TpColourPortAdapter::checkColor(PaintColor& colour)
{
    TpColorPaletteController::theOne()->checkColor(colour);
}

void TpColourPortAdapter::onButtonColorTransparency()
{
    TpColorPaletteController::theOne()->onButtonColorTransparency();
}

bool TpColourPortAdapter::isColorEditorVisible()
{
    return TpQColorEditorWindowController::instance()->isVisible();
}

void TpColourPortAdapter::onShowColorEditor()
{
    TpQColorEditorWindowController::instance()->onShow();
}

void TpColourPortAdapter::hideColorEditor()
{
    TpQColorEditorWindowController::instance()->hide();
}

bool TpColourPortAdapter::isSystemColorEditorVisible()
{
    return TpSystemColorEditorController::theOne()->isVisible();
}

void TpColourPortAdapter::showSystemColorEditor()
{
    TpSystemColorEditorController::theOne()->showDialog(nullptr);
}

void TpColourPortAdapter::hideSystemColorEditor()
{
    TpSystemColorEditorController::theOne()->hideDialog();
}

namespace {

// The current brush for the marker library: the brush editor's answers.
class EditorBrush : public TpColorlessBrush
{
public:
    bool isColorlessBlenderEnabled() const override
    {
        return TpQBrushEditorDialogController::instance().isColorlessBlenderEnabled();
    }
    void updateColorlessBlenderMode(bool colorless) override
    {
        TpQBrushEditorDialogController::instance().updateColorlessBlenderMode(colorless);
    }
};

// The marker library for the brush editor, once it exists.
class LibraryHost : public TpColorlessModeHost
{
public:
    // Keeps only a reference, so the library has to outlive this host.
    explicit LibraryHost(TpTavixLibraryController& library) : m_library(library) {}
    void enableColorlessMode(bool enabled, bool refresh) override { m_library.enableColorlessMode(enabled, refresh); }
    void setColorlessMode(bool colorless) override { m_library.setColorlessMode(colorless); }
    bool getColorlessMode() const override { return m_library.getColorlessMode(); }

private:
    TpTavixLibraryController& m_library;
};

// Gives the marker library, making and wiring it on the first call. Only showing goes through
// here; the other calls ask existing(), so that they do not create a window.
TpMacTavixLibraryController* library()
{
    // Asked before instance(), which makes the controller; afterwards the two cases could no
    // longer be told apart.
    const bool made = TpMacTavixLibraryController::existing() != nullptr;
    TpMacTavixLibraryController* controller = TpMacTavixLibraryController::instance();
    if (!made) {
        static EditorBrush sBrush;
        // Both objects are static because the library and the brush editor keep using them after
        // this call. The host is bound once, to the controller of the first pass.
        static LibraryHost sHost(*controller);
        controller->setColorlessBrush(&sBrush);
        TpColorlessModeHost::install(&sHost);
        TpShellWindowController* windows = TpApplication::theOne()->windowController();
        // Without a window controller the dialog is given a null main window.
        controller->dialog()->followMainWindow(windows ? windows->mainWindow() : nullptr);
    }
    return controller;
}

} // namespace

bool TpColourPortAdapter::isTavixLibraryVisible()
{
    // A library never shown counts as hidden, and asking does not make it.
    TpMacTavixLibraryController* controller = TpMacTavixLibraryController::existing();
    return controller && controller->isVisible();
}

void TpColourPortAdapter::showTavixLibrary()
{
    library()->show();
}

void TpColourPortAdapter::hideTavixLibrary()
{
    if (TpMacTavixLibraryController* controller = TpMacTavixLibraryController::existing())
        controller->hide();
    else
        TpModelessDialogManager::theOne().setTavixLibraryVisible(false);
}

void TpColourPortAdapter::setSelectedEmptyColor()
{
    if (TpMacTavixLibraryController* controller = TpMacTavixLibraryController::existing())
        controller->setSelectedEmptyColor();
}

void registerColourAdapters(TpServiceRegistry& registry)
{
    TpColorPalettePaneController::install(TpColorPaletteController::theOne());
    TpColorPalettePane::registerPane();
    // Lives as long as the stores, whatever becomes of the adapter.
    static PresetsResetListener sListener;
    // The static initialiser runs once in the process, so a second registration does not add the
    // listener again. The comma expression only turns the call into a value to initialise with.
    static const bool sRegistered = (qoPersistentData::registerResetHandler(&sListener), true);
    (void)sRegistered;
    // Each registration brings a new adapter, whose damage marks start empty.
    registry.install<ColourPort>(std::make_unique<TpColourPortAdapter>());
}
