#pragma once

class TpDevuroDocument;

namespace qoUndo {
class Group;
}

// What the layer undo steps share around their changes.
namespace TpLayerCommandSupport {

// A new undo step of that name in the installed undo manager; null without
// one, or when it gives none.
qoUndo::Group* newGroup(const char* name);
// The current devuro document; null.
TpDevuroDocument* document();
// The current document has a change to save (nothing without one).
void markDocumentDirty();
// The current document is a flipbook, whose changes need a full redraw.
bool isFlipbook();

} // namespace TpLayerCommandSupport
