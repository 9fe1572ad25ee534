#pragma once

#include <vector>

#include "AnimFrames.h"
#include "TpThreadedTaskWithProgress.h"
#include "ilImage.h"
#include "qoReference.h"

class TpAnimDocument;

// Reads image files as frames for a flipbook: each file becomes one frame,
// fitted into the limits with its aspect kept and centred in the flipbook's
// frame; unreadable files give none.  The frames stay in the task and the
// flipbook adds them on the main thread; a cancel keeps none.  The dialog
// from w/4000 × h/4000 × n ≥ 1 on.
class TpThreadedTaskImportImages : public TpThreadedTaskWithProgress
{
public:
    // Null: no flipbook, and the task does nothing.
    explicit TpThreadedTaskImportImages(TpAnimDocument* flipbook);

    void run(qoUtil::AsyncTaskProgress* progress) override;
    qoString::IString getTitle() const override;
    bool showUI(const TaskInfo& info) const override;

    // The size a file is fitted into: the width first, then the height, each
    // side rounded half away from zero.
    static void fitInto(int& width, int& height, int maxWidth, int maxHeight);

    int m_maxWidth = 800;
    int m_maxHeight = 600;
    // 1: every frame gets an empty second layer.
    int m_addEmptyLayer = 0;
    // In frame order.
    std::vector<qoString::IString> m_frameFiles;

    // The frames read, in file order; empty after a cancel.
    std::vector<qo::Reference<AnimFrames::FrameImages>>& frames() { return m_frames; }

protected:
    // One file as one flattened image; null when it cannot be read.
    virtual qo::Reference<ilImage> readImage(const qoString::IString& path);

private:
    bool m_hasFlipbook;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    std::vector<qo::Reference<AnimFrames::FrameImages>> m_frames;
};
