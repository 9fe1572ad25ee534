#pragma once

#include <string>
#include <vector>

#include "TpToolNeighbours.h"

// The brush editor, brush palette and brush library as the brush sees them,
// recording what it tells them: the capture warnings and notices in order
// ("beforeCaptureWarning", "captureEmptyWarning", "notifyCaptureChanged"),
// and the flags of every brush-changed notice.  Installed while it lives;
// everything else answers as the defaults do.
class TpFakeBrushWindows : public TpToolNeighbours
{
public:
    TpFakeBrushWindows();
    ~TpFakeBrushWindows() override;

    void notifyBrushChanged(int flags) override;
    void beforeCaptureWarning() override;
    void captureEmptyWarning() override;
    void notifyCaptureChanged() override;

    std::vector<std::string> m_capture;
    std::vector<int> m_brushChanged;
};
