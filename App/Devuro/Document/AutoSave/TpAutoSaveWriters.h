#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qoIString.h"
#include "qoReferenceCount.h"

struct DocumentInfo;
struct FrameInfo;
struct LayerData;

// The writing of one auto-save file, called on the auto-save worker.  A failed
// write is caught and kept in failed() with its message, so that the main
// thread can report it and keep the layer for the next save.
class FileWriter : public qo::ReferenceCount
{
public:
    explicit FileWriter(const qoString::IString& path) : m_path(path) {}

    void operator()();

    const qoString::IString& path() const { return m_path; }
    bool failed() const { return m_failed; }
    const qoString::IString& failure() const { return m_failure; }
    // Set, on the worker, when this file fails: the save's commit reads it.
    void reportFailureTo(std::shared_ptr<std::atomic<bool>> saveFailed) { m_saveFailed = std::move(saveFailed); }

protected:
    // Writes the file; throws qoUtil::Error.
    virtual void write() = 0;
    // Called after write(), whether it worked or not.
    virtual void release() {}

private:
    qoString::IString m_path;
    bool m_failed = false;
    qoString::IString m_failure;
    std::shared_ptr<std::atomic<bool>> m_saveFailed;
};

// A layer file; the record, with its image copies and text, is freed once
// written.
class LayerDataWriter : public FileWriter
{
public:
    LayerDataWriter(const qoString::IString& path, std::unique_ptr<LayerData> record);
    ~LayerDataWriter() override;

private:
    void write() override;
    void release() override;

    std::unique_ptr<LayerData> m_record;
};

// A frame index; the record is freed once written.
class FrameInfoWriter : public FileWriter
{
public:
    FrameInfoWriter(const qoString::IString& path, std::unique_ptr<FrameInfo> record);
    ~FrameInfoWriter() override;

private:
    void write() override;
    void release() override;

    std::unique_ptr<FrameInfo> m_record;
};

// The document index; the record stays with the cache.
class DocInfoWriter : public FileWriter
{
public:
    DocInfoWriter(const qoString::IString& path, DocumentInfo& record) : FileWriter(path), m_record(record) {}

private:
    void write() override;

    DocumentInfo& m_record;
};

// The commit of one save (TpAutoSaveCommit), queued after its files on the
// same worker, so that the main thread never waits for its syncs.  A save
// with a failed file is not committed and fails.
class CommitWriter : public FileWriter
{
public:
    CommitWriter(const qoString::IString& folder, std::vector<std::string> files,
                 std::shared_ptr<std::atomic<bool>> saveFailed, std::function<void(int step)> afterStep);

private:
    void write() override;

    std::vector<std::string> m_files;
    std::shared_ptr<std::atomic<bool>> m_saveFailedFlag;
    std::function<void(int step)> m_afterStep;
};
