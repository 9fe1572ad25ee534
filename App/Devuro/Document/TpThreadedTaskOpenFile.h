#pragma once

#include "TpThreadedTaskWithProgress.h"
#include "ilVQMemoryImg.h"
#include "qoReference.h"

class qoFileIOContext;

// Opens the context's file into its layer stack; the dialog from
// w/6000 × h/6000 × n ≥ 1 on.
class TpThreadedTaskOpenFile : public TpThreadedTaskWithProgress
{
public:
    // The context is borrowed; it carries the file, the stack and, after the
    // run, the reader and the extra data.
    explicit TpThreadedTaskOpenFile(qoFileIOContext& context);

    void run(qoUtil::AsyncTaskProgress* progress) override;
    qoString::IString getTitle() const override;
    bool showUI(const TaskInfo& info) const override;

    // An empty image of the canvas size; null when nothing was opened.
    qo::Reference<ilVQMemoryImg> getCanvasImage() const { return m_canvasImage; }
    qoFileIOContext& context() const { return m_context; }

private:
    qoFileIOContext& m_context;
    qo::Reference<ilVQMemoryImg> m_canvasImage;
};
