#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ITaskObserver.h"
#include "TpAutoSaveRecords.h"
#include "ilSize.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoReferenceCount.h"
#include "qoUtilError.h"

class FileWriter;
class TpDevuroDocument;
namespace qoUtil {
class AsyncTaskProgress;
}

// The auto-save copy of one open devuro.  On the main thread it gathers what
// changed since the last save (layers as copy-on-write snapshots, so that no
// pixel is copied while painting waits) and hands the files to the auto-save
// worker; once every file of a save is written the save is committed as a
// whole.  On the restore it reads the folder back into a document's stack.
class TpDocumentCache : public qo::ReferenceCount, public ITaskObserver
{
public:
    // Pixels of layers gathered per save; the layer crossing it still goes.
    static constexpr std::uint32_t kPixelBudget = 81920000;

    // The auto-save ids of one stack's layers.
    struct LayerIdMgr
    {
        // The layer's id, a new one for a layer seen the first time.
        qoString::IString idOf(void* handle);
        // Null for a layer without id.
        const qoString::IString* find(void* handle) const;

        std::map<void*, qoString::IString> ids;
        unsigned next = 0;
    };

    static qo::Reference<TpDocumentCache> create(TpDevuroDocument* document);
    explicit TpDocumentCache(TpDevuroDocument* document);
    // Cancels the pending writes; a running one is waited for.
    ~TpDocumentCache() override;

    // Gathers the save; the number of dirty layers left for a later one.
    int buildCache();
    virtual void writeToDiskAsync();
    // Files of the last save are still being written.
    bool saving() const { return !m_pendingTasks.empty(); }
    // Counts the completed saves (each committed whole).
    int committedSaves() const { return m_committedSaves; }
    // The last save was not committed: the next check saves again.
    bool retryDue() const { return m_retryDue; }
    // The last save that ended was not committed; false again once one is.
    // Unlike retryDue it holds while the next save is in flight.
    bool failing() const { return m_failing; }
    void onComplete(int taskId, bool written) override;

    // Reads the folder into the document's stack; the canvas size, 0 by 0
    // when nothing was restored.  On the async worker.
    virtual ilSize restoreContent(qoUtil::AsyncTaskProgress* progress);
    // Whether the folder holds a save to restore, with its name and kind.
    static bool hasRestorableContent(qoString::IString& name, int& type);

    static qoUtil::Error loadDocumentInfo(DocumentInfo& info);
    static qoUtil::Error loadFrameInfo(const qoString::IString& folder, FrameInfo& info);
    // Layer files that cannot be read are skipped (logged, and counted in
    // skipped when given); the others are kept.
    static qoUtil::Error loadLayerStack(const qoString::IString& folder, const FrameInfo& info, int stack,
                                        qoUtil::AsyncTaskProgress* progress, float step, int* skipped = nullptr);
    // The layer files the last restore skipped.
    int skippedLayers() const { return m_skippedLayers; }

    static void collectLayerStackInfo(int stack, LayerStackInfo& info, LayerIdMgr& ids);

    // Tests: called after each step of a commit (see TpAutoSaveCommit), on
    // the auto-save worker.
    static void setCommitStepHook(std::function<void(int step)> hook);

protected:
    virtual void collectFrameIndices();
    virtual int collectDirtiedFrames();
    // The document's perspective guides into the document index, and back
    // from it once a restore has rebuilt the canvas.
    void collectPerspectiveGuides();
    void restorePerspectiveGuides();

    // The stack's layers that a save keeps, bottom up, children before their
    // group.
    static std::vector<void*> savedLayers(int stack);
    // Gathers the layers of the stack that are dirty or have no file yet,
    // within the budget; the number left over.
    int collectDirtiedLayer(int stack, std::vector<std::unique_ptr<LayerData>>& out);
    // A save's files go to the writer in commit order: each frame folder's
    // layer files and then its index, the document index last, and the
    // save's commit after them on the same worker.
    void beginSave();
    void submitFrame(const std::string& folder, std::unique_ptr<FrameInfo> frame,
                     std::vector<std::unique_ptr<LayerData>>& layers, const LayerIdMgr& ids);
    void submitIndexAndCommit();
    // The save handed over last was committed whole, or dropped.
    virtual void saveFinished(bool committed);
    // Reads one frame folder's index and rebuilds the stack from it.
    static qoUtil::Error loadFrame(const qoString::IString& folder, int stack, qoUtil::AsyncTaskProgress* progress,
                                   float step, FrameInfo& frame, int* skipped);
    // The progress status for how the restore ended.
    static void reportRestore(qoUtil::AsyncTaskProgress* progress, const qoUtil::Error& error);

    DocumentInfo m_documentInfo;
    TpDevuroDocument* m_document;
    int m_skippedLayers = 0;

private:
    // file: the folder's file it writes, listed for the commit; empty for none.
    void submitTask(qo::Reference<FileWriter> writer, const std::string& file);
    // The save's last task is in: it was committed, or it is dropped and its
    // layers are dirty again.
    void finishSave();

    std::unique_ptr<FrameInfo> m_pendingFrame;
    std::vector<std::unique_ptr<LayerData>> m_pendingLayers;
    LayerIdMgr m_layerIds;
    std::map<int, qo::Reference<FileWriter>> m_pendingTasks;

    // The save in flight: its files in commit order, the layers it wrote
    // with their stacks (dirty again should it fail), and whether a file
    // failed.
    std::vector<std::string> m_saveFiles;
    std::vector<std::pair<void*, int>> m_saveLayers;
    bool m_saveFailed = false;
    // Set by the worker when a file fails, read there by the commit.
    std::shared_ptr<std::atomic<bool>> m_saveFailedFlag;
    bool m_retryDue = false;
    bool m_failing = false;
    // Layers whose files a committed save holds.
    std::set<void*> m_written;
    int m_committedSaves = 0;
};
