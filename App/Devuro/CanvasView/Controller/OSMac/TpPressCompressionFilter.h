#pragma once

#include <QAbstractNativeEventFilter>

// Qt merges queued pointer motions into the newest one.  A stroke wants every
// sample from its press on: the brush turns merging off when it receives the
// press, but by then Qt has already merged the drags that were read from the
// window system with it, and a loaded machine loses the stroke's first stretch
// into a single long segment.  This filter sees each window-system event
// before Qt merges the ones after it, and turns merging off at a button press
// and back on at its release.  Main thread only.
class TpPressCompressionFilter : public QAbstractNativeEventFilter
{
public:
    // Installs the one filter in the running application.
    static void install();

    // Whether Qt merges mouse and tablet motions.
    static void setCompression(bool on);
    static bool isCompressing();

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;
};
