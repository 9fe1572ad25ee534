#pragma once

#include "qoFileIO.h"

// The base of the writers of animated GIF and video files: export only.
class qoAnimationFileIO : public qoFileIO
{
public:
    bool canRead() const override { return false; }
    bool canWrite() const override { return false; }
    bool willLoseData(int) const override { return false; }
    bool open(qoFileIOContext&) override { return false; }
    bool canExport() const override { return true; }

    virtual bool supportMultiTracks() const { return false; }
    // Picks the output kind from the extension ".mov", ".mp4" or ".gif".
    virtual void setAnimationType(qoString::CString extension) = 0;

protected:
    int m_animationType = 0;
};
