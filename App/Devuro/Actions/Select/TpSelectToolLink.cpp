/*
 * Maps tool ids to installed selection tools and supplies a do-nothing tool for the other ids.
 * Callers get a reference from forTool() and call it without a check; a real tool overrides just
 * the operations it supports, and the empty bodies here take the rest. The map holds plain
 * pointers, so a tool must be removed through install() with null before it is destroyed.
 */
#include "TpSelectToolLink.h"

#include <map>

#include "TpSelectState.h"

namespace {

std::map<int, TpSelectToolLink*>& installed()
{
    // Built on first use, so a tool can install itself from another file's static initialisation,
    // whatever order those run in.
    static std::map<int, TpSelectToolLink*> sTools;
    return sTools;
}

} // namespace

TpSelectToolLink::~TpSelectToolLink() = default;

bool TpSelectToolLink::hasSelectTool() { return false; }
void TpSelectToolLink::onStart() {}
void TpSelectToolLink::onEnd() {}
void TpSelectToolLink::onDown(float, float) {}
void TpSelectToolLink::onDrag(float, float) {}
void TpSelectToolLink::onUp(float, float) {}
void TpSelectToolLink::newUndoOp(const char*) {}
void TpSelectToolLink::finishUndoOp() {}
bool TpSelectToolLink::isTransformMode() { return false; }
void TpSelectToolLink::performBakeDown() {}
void TpSelectToolLink::performEndUpdation() {}
void TpSelectToolLink::performPaste() {}
void TpSelectToolLink::performSelectAll() {}
void TpSelectToolLink::performCrop() {}
void TpSelectToolLink::setSelMaskImg(ilSmartImage*) {}
void TpSelectToolLink::setOrigLayerImg(ilSmartImage*) {}
// With null from here, TpSelectCommand has no state for redo and leaves the tool alone.
std::unique_ptr<TpSelectState> TpSelectToolLink::getSelectState() { return nullptr; }
void TpSelectToolLink::setSelectState(const TpSelectState&) {}
void TpSelectToolLink::setXForm(const TpXFormMatrix&, const TpXFormMatrix&) {}
void TpSelectToolLink::updateProxyImage(const TpXFormMatrix&) {}
void TpSelectToolLink::performDeselect() {}
void TpSelectToolLink::performInvertSelection() {}
void TpSelectToolLink::performChangeShapeType(int) {}
void TpSelectToolLink::performChangeOperationMode(int) {}
void TpSelectToolLink::performChangeMagicWandUseAllLayers(bool) {}
void TpSelectToolLink::performChangeMagicWandTolerance(int) {}
void TpSelectToolLink::performMoveSelection(int, int) {}
void TpSelectToolLink::onCut() {}
void TpSelectToolLink::onCopy() {}
void TpSelectToolLink::onDeepCopy() {}
void TpSelectToolLink::onClear() {}
void TpSelectToolLink::endPolylineIfNecessary(bool) {}
void TpSelectToolLink::clearMaskImg(qoUndo::Group*) {}

TpSelectToolLink& TpSelectToolLink::forTool(int toolId)
{
    // One object serves every id without a tool; the class has no data members, so sharing it
    // mixes nothing up.
    static TpSelectToolLink sNone;
    // find() is used because operator[] would add an empty entry for each unknown id asked for.
    const auto found = installed().find(toolId);
    return found != installed().end() && found->second ? *found->second : sNone;
}

void TpSelectToolLink::install(int toolId, TpSelectToolLink* tool)
{
    // Installing under an id already in use replaces the earlier tool, and removing an id that is
    // not there does nothing.
    if (tool)
        installed()[toolId] = tool;
    else
        installed().erase(toolId);
}
