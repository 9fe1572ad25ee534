#pragma once

#include "TpThreadedTaskWithProgress.h"
#include "qoFilename.h"

class qoFileIOContext;

// Writes a document or an export to its destination.  Every writer replaces
// its file atomically (a temporary file beside it, renamed over it once
// whole), so a failure, a cancel or a kill leaves the previous file as it
// was; the task only checks that the destination can be replaced before
// anything is written, and that a whole file stands there afterwards.  The
// rename over the destination is the task's point of no return: a cancel
// after it is refused, so the task ends cancelled only when the previous
// file is still there.  The dialog from w/4000 × h/4000 × n ≥ 1 on, when
// asked for.
class TpThreadedTaskSaveFile : public TpThreadedTaskWithProgress
{
public:
    // What the destination's file system said of its name, when that made
    // the save fail.
    enum class NameProblem
    {
        None,
        TooLong,
        Refused
    };

    // The context is borrowed and names the file written: the destination,
    // or for an export of images the export's own files, when destination
    // is empty.
    TpThreadedTaskSaveFile(qoFileIOContext& context, const qoOS::Filename& destination, bool showProgress);

    void run(qoUtil::AsyncTaskProgress* progress) override;
    // "Export..." for an export, else "Saving...".
    qoString::IString getTitle() const override;
    bool showUI(const TaskInfo& info) const override;

    // The file was written whole and is in place.
    bool isSucceeded() const { return m_succeeded; }
    NameProblem nameProblem() const { return m_nameProblem; }

    // 0 when a file at path may be replaced (an existing one writable, its
    // folder taking a temporary file beside it), else the system's reason
    // (an errno value).
    static int replaceError(const qoOS::Filename& path);

private:
    // The export kinds written by the animation writers: the videos and the
    // animated image.
    bool isAnimationExport() const;

    qoFileIOContext& m_context;
    qoOS::Filename m_destination;
    bool m_showProgress;
    bool m_succeeded = false;
    NameProblem m_nameProblem = NameProblem::None;
};
