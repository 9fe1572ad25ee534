/*
 * Decides when the current document is auto-saved and what becomes of the folder holding the copy.
 * Undo changes, the 5 s timer and the application's going idle lead to check(), which calls
 * _save() when a save is due; the cache then writes on the worker, and the 500 ms tick collects
 * the completions and gives the notices. restoreContent() leaves its outcome in atomics, from
 * which onDocumentCreated() decides to keep the folder, move it aside or empty it. Once m_disabled
 * is set, check() and clearContent() do nothing.
 */
#include "TpAutoSaveRestoreManager.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "CanvasViewPort.h"
#include "PaintManager.h"
#include "TpAsyncTaskManager.h"
#include "TpCanvasViewLink.h"
#include "TpDevuroDocument.h"
#include "TpDocumentCache.h"
#include "TpDocumentClock.h"
#include "TpDocumentManager.h"
#include "TpSharedDataFolder.h"
#include "TpThreadedTaskRestoreFile.h"
#include "qoAlertMessage.h"
#include "qoAtomicOutputFile.h"
#include "qoLayeredTiffIO.h"
#include "qoLog.h"
#include "qoPathText.h"
#include "qoRTBFunction.h"
#include "qoRemoveTree.h"
#include "qoResourceManager.h"
#include "qoTimer.h"
#include "qoUndoManager.h"

namespace {

const wchar_t* const AutosaveFolderName = L"Autosave";
const char* const AutoRecoverOffFileName = "auto_recover_off";
// Left by a crash beside the copy it interrupted; goes with the folder.
const char* const CrashMarkFileName = "crashed";
// Beside the folder, in the shared data folder.
const char* const FolderLockFileName = "Autosave.lock";
// More changes than this since the last save make one due.
constexpr std::uint32_t kChangesBeforeSave = 25;

std::string utf8(const qoString::IString& text) { return text.asUTF8(); }

qoString::IString localized(const wchar_t* text)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(text));
}

// A warning that auto-save keeps nothing, why, and the folder it concerns.
void warnWithFolder(const qoString::IString& title, const qoString::IString& why, const std::string& folder)
{
    const std::string text = utf8(why) + "\n\n" + utf8(localized(L"Auto-save folder:")) + "\n" + folder;
    qoAlertMessage::showMessageDialog(title, qoOS::fromUTF8(text.c_str()), qoAlertMessage::kWarning,
                                      qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
}

// The manager once made, for the crash handler, which must not make it.
std::atomic<TpAutoSaveRestoreManager*> sMade{nullptr};

ilSize restoreThroughManager(qoUtil::AsyncTaskProgress* progress, TpDevuroDocument* document)
{
    return TpAutoSaveRestoreManager::theOne().restoreContent(progress, document);
}

} // namespace

TpAutoSaveRestoreManager& TpAutoSaveRestoreManager::theOne()
{
    static TpAutoSaveRestoreManager manager;
    return manager;
}

// sMade is set last, so a crash during construction finds no half-built manager.
TpAutoSaveRestoreManager::TpAutoSaveRestoreManager()
{
    // Made first, so that it outlives this manager and the cache's cancels.
    TpAsyncTaskManager::theOne();
    restartStopwatch();
    TpThreadedTaskRestoreFile::installRestorer(&restoreThroughManager);
    sMade = this;
}

TpAutoSaveRestoreManager::~TpAutoSaveRestoreManager() { sMade = nullptr; }

// The lock is released and m_folderRefused cleared together, so the next ownsFolder() tries the
// lock file afresh.
void TpAutoSaveRestoreManager::reset()
{
    stopTimers();
    m_checkTimer.reset();
    m_idleTimer.reset();
    m_undoClient.reset();
    m_cache = nullptr;
    m_watched = nullptr;
    m_disabled = false;
    m_interval = 300.0;
    m_remaining = 0;
    m_changes = 0;
    m_restored = nullptr;
    m_restoreSucceeded = false;
    m_keepRestoredCopy = false;
    m_failureNotice = Notice::kNone;
    m_folderHeldNotice = Notice::kNone;
    m_crashMarkPath.clear();
    m_folderLock.release();
    m_folderRefused = false;
    restartStopwatch();
}

// A held lock answers true and an earlier refusal false, without trying the file again, even if
// the other program has ended since. Without a shared folder nothing is stored, and the next call
// looks again.
bool TpAutoSaveRestoreManager::ownsFolder()
{
    if (m_folderLock.isHeld() || m_folderRefused)
        return !m_folderRefused;
    const qoString::IString shared = TpSharedDataFolder::path();
    if (shared.isEmpty())
        return true; // no folder to share
    const std::string lock = utf8(shared) + "/" + FolderLockFileName;
    m_folderRefused = !m_folderLock.take(lock);
    if (m_folderRefused)
        qoLog::log("AutoSave", "%s is held by another program: this one keeps no auto-save copy and restores none",
                   lock.c_str());
    return !m_folderRefused;
}

// The lock comes first, since the clean-up of temporaries could otherwise delete files another
// program is still writing. That clean-up also runs with auto-save off; a negative value then
// disables saving before any timer is made.
void TpAutoSaveRestoreManager::initialize(int seconds)
{
    if (!ownsFolder()) {
        m_disabled = true;
        // Nothing of this run's work is kept: with auto-save on, the user is
        // told on the tick, which runs once the window shows a document.
        if (seconds >= 0) {
            m_folderHeldNotice = Notice::kDue;
            makeIdleTimer();
        }
        return;
    }
    // Saves killed in an earlier run left their temporary files.
    const qoString::IString folder = getAutosaveFolder();
    if (!folder.isEmpty())
        qoAtomicOutputFile::removeStaleTemporaries(utf8(folder), true);
    if (seconds < 0) {
        m_disabled = true;
        return;
    }
    if (seconds > 0)
        m_interval = seconds;
    m_checkTimer = std::make_unique<qoTimer>(
        5000, [](qoTimer*, void* self) { static_cast<TpAutoSaveRestoreManager*>(self)->onTimer(); }, this, true);
    makeIdleTimer();
    startTimers();
    qoLayeredTiffIO::initTiffLib();
}

void TpAutoSaveRestoreManager::makeIdleTimer()
{
    m_idleTimer = std::make_unique<qoTimer>(
        500, [](qoTimer*, void* self) { static_cast<TpAutoSaveRestoreManager*>(self)->onRunIdleTimer(); }, this,
        true);
}

void TpAutoSaveRestoreManager::onTimer() { check(); }

// Completions run first, so that followSaves() and the committedSaves() test below see the saves
// finished by this tick.
void TpAutoSaveRestoreManager::onRunIdleTimer()
{
    TpAsyncTaskManager::theOne().runIdle();
    // Told here, after the completions and outside them: a message box runs
    // a loop of its own, and timers wait while it is up, so it never comes
    // over another question either.
    followSaves();
    if (m_failureNotice == Notice::kDue && !m_disabled && mayTellNow()) {
        m_failureNotice = Notice::kGiven;
        tellSavesFailing();
    }
    // Once the window shows a document: the user learns it before painting.
    if (m_folderHeldNotice == Notice::kDue && m_watched && mayTellNow()) {
        // m_disabled is not tested for this notice, since initialize() sets it whenever another
        // program holds the folder.
        m_folderHeldNotice = Notice::kGiven;
        tellFolderHeld();
    }
    // The restored copy goes once the restored document has its own, and
    // with it the marks of the run that left it.
    if (m_keepRestoredCopy && m_cache && m_cache->committedSaves() > 0) {
        m_keepRestoredCopy = false;
        const std::string folder = utf8(getAutosaveFolder());
        std::error_code ignored;
        std::filesystem::remove(folder + "/" + AutoRecoverOffFileName, ignored);
        std::filesystem::remove(folder + "/" + CrashMarkFileName, ignored);
    }
}

// onDocumentCreated() stops the timers, so a change has to start them again; later changes find
// them running.
void TpAutoSaveRestoreManager::onUndoQueueChange(bool changed)
{
    if (!changed)
        return;
    startTimers();
    ++m_changes;
    check();
}

// Tops up the count so that one earlier change suffices: 1 + 25 = 26 is above the limit, while 0 +
// 25 = 25 is not.
void TpAutoSaveRestoreManager::onAppIdle()
{
    m_changes += kChangesBeforeSave;
    check();
}

// Both limits are strict: by default a save is due after more than 300 s, or at the 26th change.
// Layers left over by the last build, or a retry the cache asks for, make it due at the next
// check.
void TpAutoSaveRestoreManager::check()
{
    if (m_disabled || !m_cache)
        return;
    const bool due = TpDocumentClock::theOne().now() - m_stopwatchStart > m_interval ||
                     m_changes > kChangesBeforeSave || m_remaining != 0 || m_cache->retryDue();
    // The stopwatch and the count restart only when a save has started. If _save() returns 1, say
    // because the layer stack is busy, they stand and the next check tries again.
    if (due && _save() == 0) {
        restartStopwatch();
        m_changes = 0;
    }
}

// 0 means that the write was handed over, not that it reached the disk; committedSaves() and
// failing() tell the outcome later. m_disabled is not tested here, so callers have to do it.
int TpAutoSaveRestoreManager::_save()
{
    if (!m_cache || m_cache->saving())
        return 1;
    CanvasViewPort& view = tpPort<CanvasViewPort>();
    if (!view.hasCanvasView() || view.isLayerStackBusy() || !TpDocumentManager::theOne()->currentDevuroDocument())
        return 1;
    if (getAutosaveFolder().isEmpty())
        return 1;
    TpLayerStackBusy busy;
    // The cache is built on this thread under the busy mark. A result other than 0 means layers
    // were left over, and keeps check() due.
    m_remaining = m_cache->buildCache();
    m_cache->writeToDiskAsync();
    return 0;
}

// A document just restored keeps the folder; after a failed restore the folder is first moved
// aside; otherwise it is emptied. So opening another file drops the previous document's copy,
// unless auto-save is disabled.
void TpAutoSaveRestoreManager::onDocumentCreated(TpDevuroDocument* document)
{
    m_undoClient.reset();
    if (document && document->undoManager()) {
        m_undoClient = std::make_unique<qoRTB::SignalClient>();
        document->undoManager()->sigChanged.addCallback(
            new qoRTB::FunctionArgMember<bool, TpAutoSaveRestoreManager>(
                this, &TpAutoSaveRestoreManager::onUndoQueueChange),
            *m_undoClient);
    }
    stopTimers();
    m_cache = nullptr;
    // The pointer is compared and then cleared, so one restore's outcome is applied to one
    // document at most.
    const bool restored = document && document == m_restored.load();
    m_restored = nullptr;
    if (restored && m_restoreSucceeded) {
        // Kept until this document's first auto-save is committed.
        m_keepRestoredCopy = true;
        if (m_skippedLayers > 0)
            tellSkippedLayers(m_skippedLayers);
    } else {
        if (restored)
            keepFailedRestore();
        m_keepRestoredCopy = false;
        clearContent();
    }
    m_watched = document;
    if (document)
        m_cache = TpDocumentCache::create(document);
    // The notice needs the idle tick even if the user never changes the document. The check timer
    // was not made in this case, so only the idle timer starts.
    if (m_folderHeldNotice == Notice::kDue)
        startTimers();
}

// Without a cache, check() and _save() return early until onDocumentCreated() makes the next one.
void TpAutoSaveRestoreManager::onDocumentClosed(TpDevuroDocument* document)
{
    if (document && document == m_watched) {
        m_undoClient.reset();
        m_watched = nullptr;
    }
    m_cache = nullptr;
}

// The m_disabled test protects a copy that must stay: another program's, one found with auto-save
// off, or the one that keepUnsavedWork() or a crash leaves for the next start.
void TpAutoSaveRestoreManager::clearContent()
{
    if (m_disabled)
        return;
    const qoString::IString folder = getAutosaveFolder();
    if (folder.isEmpty())
        return;
    qoOS::removeTree(utf8(folder));
}

void TpAutoSaveRestoreManager::OnAppShutdown()
{
    clearContent();
    m_cache = nullptr;
    // Before the program's channel goes, so that the start that takes the
    // channel over finds the folder free.
    m_folderLock.release();
}

// Blocks the main thread until a running save and then a fresh one are done. m_disabled is set
// afterwards, so that clearContent() in OnAppShutdown() leaves the folder alone.
bool TpAutoSaveRestoreManager::keepUnsavedWork()
{
    // A quit that asks nothing shows nothing either.
    if (m_folderHeldNotice == Notice::kDue)
        m_folderHeldNotice = Notice::kNone;
    if (m_disabled || !m_cache || !m_watched || !m_watched->isDirty())
        return false;
    // The writes run on the auto-save worker; their completions come on this
    // thread, one a tick.
    auto written = [this] {
        while (m_cache->saving()) {
            TpAsyncTaskManager::theOne().runIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    written(); // a save in flight holds older work
    const int committed = m_cache->committedSaves();
    if (_save() == 0)
        written();
    m_disabled = true;
    qoString::IString name;
    int type = 0;
    const bool kept = TpDocumentCache::hasRestorableContent(name, type);
    // An unchanged count means that this last save was not committed. kept can still be true then,
    // through an earlier copy, and picks the message.
    if (m_cache->committedSaves() == committed)
        qoLog::log("AutoSave", kept ? "the last changes could not be auto-saved; the earlier copy is kept"
                                    : "the unsaved changes could not be auto-saved");
    return kept;
}

// An empty path tells onCrash() to write no mark, which keeps marks out of a folder another
// program holds.
void TpAutoSaveRestoreManager::prepareCrashMark()
{
    const qoString::IString folder = getAutosaveFolder();
    m_crashMarkPath = folder.isEmpty() || !ownsFolder() ? std::string() : utf8(folder) + "/" + CrashMarkFileName;
}

// Restricted to an atomic store, a string built earlier, and open, write and close, which a signal
// handler may call. Saving is disabled even when no mark can be written.
void TpAutoSaveRestoreManager::onCrash()
{
    m_disabled = true;
    if (m_crashMarkPath.empty())
        return;
    // Without a folder (emptied, nothing saved since) there is nothing to
    // restore, and the open fails.
    const int fd = open(m_crashMarkPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // sizeof counts the terminating zero, so 9 - 1 = 8 bytes are written. The content matters
    // little, as crashMarked() tests only that the file exists.
    static const char kMark[] = "crashed\n";
    (void)!write(fd, kMark, sizeof kMark - 1);
    close(fd);
}

void TpAutoSaveRestoreManager::markCrash()
{
    // An atomic built on a lock could deadlock if the crash came while that lock was held, so such
    // a platform fails to build.
    static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<TpAutoSaveRestoreManager*>::is_always_lock_free,
                  "the crash handler may only touch lock-free atomics");
    if (TpAutoSaveRestoreManager* manager = sMade.load())
        manager->onCrash();
}

qoString::IString TpAutoSaveRestoreManager::getAutosaveFolder()
{
    return TpSharedDataFolder::subFolder(qoString::IString(AutosaveFolderName));
}

// create_directory() makes one level and accepts an existing directory. Its error is dropped and
// the path returned regardless, so a failure first shows when a file is written there.
qoString::IString TpAutoSaveRestoreManager::getSubFolder(const qoString::IString& name)
{
    const qoString::IString folder = getAutosaveFolder();
    if (folder.isEmpty())
        return folder;
    const std::string path = utf8(folder) + "/" + utf8(name);
    std::error_code ignored;
    std::filesystem::create_directory(path, ignored);
    return qoOS::fromUTF8(path.c_str());
}

// The lock is asked for before anything is read, as a copy in a held folder belongs to a running
// program and must not be offered. The crash mark changes only the log, not the answer.
bool TpAutoSaveRestoreManager::hasRestorableContent(qoString::IString& name, int& type)
{
    if (!ownsFolder())
        return false;
    const bool found = TpDocumentCache::hasRestorableContent(name, type);
    if (found && crashMarked())
        qoLog::log("AutoSave", "the last run crashed; its auto-saved copy is offered");
    return found;
}

bool TpAutoSaveRestoreManager::crashMarked()
{
    std::error_code ignored;
    return std::filesystem::exists(utf8(getAutosaveFolder()) + "/" + CrashMarkFileName, ignored);
}

bool TpAutoSaveRestoreManager::autoRestore()
{
    std::error_code ignored;
    return !std::filesystem::exists(utf8(getAutosaveFolder()) + "/" + AutoRecoverOffFileName, ignored);
}

// Opening the stream creates the file, which is enough, since autoRestore() looks only for its
// existence. It goes with the folder, or after the restored document's first committed save.
void TpAutoSaveRestoreManager::suspendAutoRestore()
{
    std::ofstream marker(utf8(getAutosaveFolder()) + "/" + AutoRecoverOffFileName);
}

// Works through a cache of its own, not m_cache. A size with either side 0 counts as a failure.
// m_restored is stored last, so a main thread that finds the document there also sees the results
// stored before it.
ilSize TpAutoSaveRestoreManager::restoreContent(qoUtil::AsyncTaskProgress* progress, TpDevuroDocument* document)
{
    qo::Reference<TpDocumentCache> cache = TpDocumentCache::create(document);
    const ilSize size = cache->restoreContent(progress);
    m_restoreSucceeded = size.x != 0 && size.y != 0;
    m_skippedLayers = cache->skippedLayers();
    m_restored = document;
    return size;
}

// The folder is renamed to a free name beside it, so that earlier kept copies survive: Autosave
// becomes "Autosave (not restored)", then "Autosave (not restored 2)", and so on.
void TpAutoSaveRestoreManager::keepFailedRestore()
{
    const std::string folder = utf8(getAutosaveFolder());
    std::string kept = folder + " (not restored)";
    std::error_code error;
    for (int n = 2; std::filesystem::exists(kept, error); ++n)
        kept = folder + " (not restored " + std::to_string(n) + ")";
    std::filesystem::rename(folder, kept, error);
    if (error) {
        qoLog::log("AutoSave", "could not keep %s: %s", folder.c_str(), error.message().c_str());
        return;
    }
    qoAlertMessage::showMessageDialog(
        localized(L"Your unsaved documents could not be restored."),
        qoOS::fromUTF8((utf8(localized(L"The auto-saved copy was kept in:")) + "\n" + kept).c_str()),
        qoAlertMessage::kWarning, qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
}

void TpAutoSaveRestoreManager::tellSkippedLayers(int count)
{
    qoAlertMessage::showMessageDialog(
        localized(L"Some layers of your unsaved document could not be restored."),
        qoOS::fromUTF8((utf8(localized(L"Damaged layer files left out:")) + " " + std::to_string(count)).c_str()),
        qoAlertMessage::kWarning, qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
}

void TpAutoSaveRestoreManager::followSaves()
{
    if (!m_cache)
        return;
    if (m_cache->failing()) {
        // Only kNone becomes kDue, so a notice already given is not repeated while failures go on.
        // A new cache without a commit leaves the state as it was for the last document.
        if (m_failureNotice == Notice::kNone)
            m_failureNotice = Notice::kDue;
    } else if (m_cache->committedSaves() > 0) {
        // Kept again: a notice still waiting has nothing left to say.
        m_failureNotice = Notice::kNone;
    }
}

// While this is false the notice stays kDue, and the next 500 ms tick asks again.
bool TpAutoSaveRestoreManager::mayTellNow() const
{
    TpCanvasViewLink& view = TpCanvasViewLink::theOne();
    return !PaintCore.InBrushStroke() && !view.isInputHeld() && !view.isLayerStackBusy();
}

void TpAutoSaveRestoreManager::tellSavesFailing()
{
    const std::string folder = utf8(getAutosaveFolder());
    qoLog::log("AutoSave", "auto-save keeps failing in %s; the user is told", folder.c_str());
    warnWithFolder(localized(L"Your recent changes are not being kept for recovery."),
                   localized(L"Auto-save cannot write its copy of your document: the disk may be full or not "
                             L"writable. Should the program stop unexpectedly, the changes since its last copy "
                             L"would be lost. Free some space there, or save your work on another disk."),
                   folder);
}

void TpAutoSaveRestoreManager::tellFolderHeld()
{
    // Named, not made: the folder is the other program's.
    const std::string folder = utf8(TpSharedDataFolder::path()) + "/" + utf8(qoString::IString(AutosaveFolderName));
    qoLog::log("AutoSave", "the user is told that %s is another program's", folder.c_str());
    warnWithFolder(localized(L"The work in this window is not being kept for recovery."),
                   localized(L"Another Inkmoor program is using the auto-save folder, so this one keeps no "
                             L"auto-saved copy of your work. Should this program stop unexpectedly, everything "
                             L"not saved in it would be lost. Save your work often, or quit this program and go "
                             L"on in the other one."),
                   folder);
}

void TpAutoSaveRestoreManager::restartStopwatch() { m_stopwatchStart = TpDocumentClock::theOne().now(); }

// Timers that were not made are skipped: there is no check timer when another program holds the
// folder, and neither timer with auto-save off. Running ones are left alone, so frequent changes
// do not push back the next tick.
void TpAutoSaveRestoreManager::startTimers()
{
    if (m_checkTimer && !m_checkTimer->isRunning())
        m_checkTimer->start();
    if (m_idleTimer && !m_idleTimer->isRunning())
        m_idleTimer->start();
}

void TpAutoSaveRestoreManager::stopTimers()
{
    if (m_checkTimer)
        m_checkTimer->stop();
    if (m_idleTimer)
        m_idleTimer->stop();
}
