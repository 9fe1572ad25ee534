#include "qoUndoGroup.h"

namespace qoUndo {

Group::~Group() = default;

} // namespace qoUndo
