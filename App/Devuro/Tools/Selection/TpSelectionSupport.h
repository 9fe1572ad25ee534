#pragma once

#include "ilTile.h"

class TpRazereVivaController;
class ilVQMemoryImg;

// What the selection tools share: the current view, the canvas's bounds,
// the copy's alerts and the hand-over of copied pixels to the clipboard.
// Main thread only.
namespace TpSelectionSupport {

extern const wchar_t* const kEmptyCopy;
extern const wchar_t* const kCopyFailed;

TpRazereVivaController* view();
// The current view's cursor, when there is a view.
void setCursor(int id);
// The current stack's canvas: x, y, 0, width, height, 1.
ilTile canvasBounds();
// An alert with the localised text and no title; none while a recording plays.
void showAlert(const wchar_t* text);
// The pixels to the clipboard as an image of their size at the origin.
bool toClipboard(ilVQMemoryImg& image);

// Blocks the canvas redraw for its life, restoring the block it found.
class RedrawBlock
{
public:
    RedrawBlock();
    ~RedrawBlock();
    RedrawBlock(const RedrawBlock&) = delete;
    RedrawBlock& operator=(const RedrawBlock&) = delete;

private:
    TpRazereVivaController* m_view;
    bool m_was;
};

} // namespace TpSelectionSupport
