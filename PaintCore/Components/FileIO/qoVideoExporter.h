#pragma once

#include "qoAnimationExporter.h"

// The movie exporter: H.264 video in a ".mov" or ".mp4" file.
class qoVideoExporter : public qoAnimationExporter
{
public:
    // The one video exporter, made on first use and kept for the process.
    static qoVideoExporter* getVideoExportHandler();

    // A movie has no loop setting.
    void setEnableLoop(bool) override {}
};
