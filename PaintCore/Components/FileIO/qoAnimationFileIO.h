#pragma once

#include "qoFileIO.h"

class qoAnimationExporter;

// The base of the writers of animated GIF and video files: export only.  Its
// save exports a frame range of the context's flipbook: the key frames drawn
// at their numbers and held until the next one, each frame scaled to the
// export size and put over white, fed to the exporter of the animation type.
class qoAnimationFileIO : public qoFileIO
{
public:
    enum AnimationType : int { kVideo = 0, kAnimatedImage = 1, kUnsupported = 2 };

    bool canRead() const override { return false; }
    bool canWrite() const override { return false; }
    bool willLoseData(int) const override { return false; }
    bool open(qoFileIOContext&) override { return false; }
    bool canExport() const override { return true; }
    // Frames m_startFrame to m_endFrame (one frame when they are equal) of
    // m_animFrames to m_filename at the export size and frame rate.  False
    // when the range, the sizes, a frame or the exporter fail; then, as after
    // a cancel, the destination is left as it was.  A cancelled job returns
    // true and shows as cancelled in its progress record.
    bool save(qoFileIOContext& context) override;

    virtual bool supportMultiTracks() const { return false; }
    // Picks the output kind from the extension ".mov", ".mp4" or ".gif".
    virtual void setAnimationType(qoString::CString extension) = 0;
    int getAnimationType() const { return m_animationType; }

protected:
    // The exporter of the animation type: the movie or the animated-image
    // exporter; null for an unsupported type.
    virtual qoAnimationExporter* getExporter();

    int m_animationType = kVideo;
};
