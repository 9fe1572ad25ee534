#pragma once

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoResourceManager.h"
#include "qoUIImage.h"

// The resource manager's density for the length of a scope: high while a
// pane of scale 2 (within 0.001) loads or updates, ordinary otherwise, and the
// mode it had before once the scope ends, also when an exception passes.
// Every pane sets and restores the process-wide mode through one of these.
class TpHDModeScope
{
public:
    explicit TpHDModeScope(float scaleFactor);
    ~TpHDModeScope();
    TpHDModeScope(const TpHDModeScope&) = delete;
    TpHDModeScope& operator=(const TpHDModeScope&) = delete;

    // The mode a pane of that scale loads its images in.
    static EHDMode modeFor(float scaleFactor);

private:
    EHDMode m_previous;
};

// The images of the panes, loaded by name from the resources in the resource
// manager's current density.  A name that is empty, an image that is missing
// or unreadable, or one of no pixels, gives none, so that whatever shows it
// draws nothing.
namespace TpPaneResources {

// The resource manager's density is high.
bool isHDMode();
qo::Reference<ilVQMemoryImg> loadMemImage(const qoString::IString& name);
// The same as an image of scale 1.
qo::Reference<qoUI::Image> loadImage(const qoString::IString& name);
// A memory image as an image of scale 1; none without pixels.
qo::Reference<qoUI::Image> wrap(ilVQMemoryImg* image);

} // namespace TpPaneResources
