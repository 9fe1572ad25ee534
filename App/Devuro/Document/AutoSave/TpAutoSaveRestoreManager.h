#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "TpAutoSaveFolderLock.h"
#include "ilSize.h"
#include "qoIString.h"
#include "qoRTBSignalBase.h"
#include "qoReference.h"

class TpDevuroDocument;
class TpDocumentCache;
class qoTimer;
namespace qoUtil {
class AsyncTaskProgress;
}

// When the auto-save copy of the current document is written, when the
// folder is emptied, and the restore of an earlier run's copy.  Saves are
// due after the interval, after more than 25 changes, or while layers were
// left over; the folder is emptied by a clean shutdown and by a new current
// document, never while disabled, and a restored copy stays until the
// restored document's own first auto-save has been committed.  A crash
// leaves the mark "crashed" in the folder, which the next start finds.  When
// saves fail (a full or unwritable disk), the user is told once, until a save
// is committed again.  A program that finds the folder locked by another
// (TpAutoSaveFolderLock) leaves it alone: it saves, restores, empties and
// marks nothing, and its user is told so once, when its window shows its
// first document.  Main thread only, except restoreContent and the crash
// handler's onCrash.
class TpAutoSaveRestoreManager
{
public:
    static TpAutoSaveRestoreManager& theOne();
    ~TpAutoSaveRestoreManager();

    // Negative: auto-save off.  0 keeps 300 s; else the interval in seconds.
    void initialize(int seconds);
    // The 5 s check, and the 500 ms tick of the writers' completions, which
    // also gives the notices: failing saves, a folder another program holds.
    void onTimer();
    void onRunIdleTimer();
    // A change of the current document's undo queue.
    void onUndoQueueChange(bool changed);
    // The application went inactive: saves when anything changed.
    void onAppIdle();
    void onDocumentCreated(TpDevuroDocument* document);
    void onDocumentClosed(TpDevuroDocument* document);
    void clearContent();
    void OnAppShutdown();
    // When the crash reporter is armed: the crash mark's path is made now,
    // so that onCrash only opens and writes.
    void prepareCrashMark();
    // Stops auto-saving, keeps the folder from now on and, when prepared,
    // writes the crash mark into it.  Async-signal-safe.
    void onCrash();
    // What the crash clean-up calls: onCrash() of the manager, when one was
    // made.  Async-signal-safe.
    static void markCrash();
    // The folder holds a crashed run's mark.
    bool crashMarked();
    // Before a quit that asks nothing (SIGTERM, SIGINT): when the current
    // document has unsaved work, its copy is written now and waited for, and
    // auto-save stops, keeping the folder for the next start's restore.
    // Whether the folder holds a copy of that work.
    bool keepUnsavedWork();
    // 0 when a save was started, 1 when nothing was done.
    int _save();

    // The folders, made when missing; empty without a shared data folder.
    static qoString::IString getAutosaveFolder();
    static qoString::IString getSubFolder(const qoString::IString& name);

    bool hasRestorableContent(qoString::IString& name, int& type);
    // The marker "auto_recover_off" is absent.
    bool autoRestore();
    void suspendAutoRestore();
    // On the async worker of the restore task.
    ilSize restoreContent(qoUtil::AsyncTaskProgress* progress, TpDevuroDocument* document);

    // Tests.
    bool isDisabled() const { return m_disabled; }
    double interval() const { return m_interval; }
    TpDocumentCache* cache() const { return m_cache.get(); }
    // Back as constructed, without timers or cache.
    void reset();

private:
    TpAutoSaveRestoreManager();

    // Takes the folder's lock at the first question; false for the run when
    // another program holds it.
    bool ownsFolder();
    void check();
    // The 500 ms tick (onRunIdleTimer), made stopped.
    void makeIdleTimer();
    void restartStopwatch();
    void startTimers();
    void stopTimers();
    // A failed restore's folder is moved aside for the user, and named.
    void keepFailedRestore();
    // Tells the user that a restore left out layer files it could not read.
    static void tellSkippedLayers(int count);
    // Follows the outcome of the cache's saves: the first failure of a run
    // makes the notice due, a committed save ends the run.
    void followSaves();
    // A notice must not take the release of a pen or key that is down, nor
    // come while a task works on the layer stack.
    bool mayTellNow() const;
    // Tells the user that new work is not kept for recovery, and where.
    static void tellSavesFailing();
    // Tells the user that nothing of this program's work is kept for
    // recovery, since another program holds the folder, and which folder.
    static void tellFolderHeld();

    TpAutoSaveFolderLock m_folderLock;
    bool m_folderRefused = false;
    // Lock-free: the crash handler sets it.
    std::atomic<bool> m_disabled{false};
    // Made before the crash handler is installed; the handler only reads it.
    std::string m_crashMarkPath;
    double m_interval = 300.0;
    double m_stopwatchStart = 0;
    std::unique_ptr<qoTimer> m_checkTimer;
    std::unique_ptr<qoTimer> m_idleTimer;
    int m_remaining = 0;
    std::uint32_t m_changes = 0;
    TpDevuroDocument* m_watched = nullptr;
    qo::Reference<TpDocumentCache> m_cache;
    qoRTB::SignalClient m_client;
    // The connection to the watched document's undo queue.
    std::unique_ptr<qoRTB::SignalClient> m_undoClient;

    // The restore of this run: its document and whether it worked.  Written
    // on the worker while the main thread waits for it.
    std::atomic<TpDevuroDocument*> m_restored{nullptr};
    std::atomic<bool> m_restoreSucceeded{false};
    std::atomic<int> m_skippedLayers{0};
    // The restored copy is kept until the restored document's first commit.
    bool m_keepRestoredCopy = false;
    // A notice to the user: none, waiting for a moment that allows it, or
    // given.  Kept across documents: the disk stays full, the other program
    // keeps the folder.
    enum class Notice { kNone, kDue, kGiven };
    // Of a run of failed saves.
    Notice m_failureNotice = Notice::kNone;
    // Of the folder held by another program: once a run.
    Notice m_folderHeldNotice = Notice::kNone;
};
