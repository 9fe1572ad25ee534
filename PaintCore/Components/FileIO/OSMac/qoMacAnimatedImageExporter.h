#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "qoAnimatedImageExporter.h"

class qoAtomicOutputFile;
struct GifFileType;

// The animated GIF writer over giflib.  A picture is written once the next
// picture (or the end) fixes how many frame times it is shown; its delay comes
// from the accumulated frame count, so rounding to 1/100 s never drifts.  Each
// picture gets its own colour table from giflib's quantiser.
class qoMacAnimatedImageExporter : public qoAnimatedImageExporter
{
public:
    qoMacAnimatedImageExporter();
    ~qoMacAnimatedImageExporter() override;

    bool initExporter(qoString::IString& path, ilSize size, int frameRate, int imageCount) override;
    bool startSession() override;
    bool finishSession() override;
    bool appendNextImageFrame(ilVQMemoryImg* image) override;
    bool appendNextImageFrame(ilSmartImage*) override { return false; }
    bool appendNextFrameAsPreFrame() override;
    void cancelSession() override;

    // The images written to the file so far.
    int addedCount() const { return m_addedCount; }

private:
    // Writes the pending picture with its delay; false when giflib failed.
    bool writePending();
    // Closes the GIF and removes what it wrote; the destination stays as it was.
    void release();
    static int writeBytes(GifFileType* gif, const uint8_t* bytes, int count);

    GifFileType* m_gif = nullptr;
    std::unique_ptr<qoAtomicOutputFile> m_output;
    std::vector<uint8_t> m_pending; // RGBA over white, top row first
    bool m_hasPending = false;
    bool m_failed = false;
    int m_addedCount = 0;
    int m_pendingFrames = 0; // frame times the pending picture is shown
    long m_shownFrames = 0;  // frame times of the pictures written
};
