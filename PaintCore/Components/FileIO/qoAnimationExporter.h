#pragma once

#include "ilSize.h"
#include "qoIString.h"
#include "qoUtilError.h"

class ilVQMemoryImg;
class ilSmartImage;

// Turns a sequence of frame pictures into one file.  One export: setEnableLoop,
// initExporter, startSession, one append per frame number (a new picture, or
// the previous one held one more frame time), then finishSession, or
// cancelSession to give the export up.  The destination changes only when
// finishSession succeeds.
class qoAnimationExporter
{
public:
    qoAnimationExporter() = default;
    virtual ~qoAnimationExporter() = default;
    qoAnimationExporter(const qoAnimationExporter&) = delete;
    qoAnimationExporter& operator=(const qoAnimationExporter&) = delete;

    virtual bool initExporter(qoString::IString& path, ilSize size, int frameRate, int imageCount);
    virtual bool startSession();
    virtual bool finishSession();
    virtual bool appendNextImageFrame(ilVQMemoryImg* image) = 0;
    virtual bool appendNextImageFrame(ilSmartImage* image) = 0;
    virtual bool appendNextFrameAsPreFrame() = 0;
    virtual void setEnableLoop(bool enable) = 0;
    // Ends the export without touching the destination.
    virtual void cancelSession();

    bool isInExporting() const { return !m_idle; }
    // Why the last call that failed did so; code 0 when nothing failed.
    const qoUtil::Error& lastError() const { return m_error; }

protected:
    // Records a failure for lastError and answers false; message is plain text.
    bool fail(const char* message);

    qoString::IString m_path;
    ilSize m_size;
    int m_frameRate = 1;
    bool m_idle = true;
    int m_imageCount = 0;
    qoUtil::Error m_error;
};
