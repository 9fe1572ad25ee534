#pragma once

#include "qoAnimationExporter.h"

// The movie exporter: H.264 video in a ".mov" or ".mp4" file.
class qoVideoExporter : public qoAnimationExporter
{
public:
    // Gives the one movie writer of the process, or null when there is none.
    using Maker = qoVideoExporter* (*)();

    // The writer lives apart from this library (the program opens it on
    // demand, so that its start does not load the codec libraries): whoever
    // provides it installs its maker before the first export.
    static void installMaker(Maker maker);
    // The maker's writer; null when no maker is installed or it has none.
    static qoVideoExporter* getVideoExportHandler();

    // A movie has no loop setting.
    void setEnableLoop(bool) override {}
};
