/*
 * Accepts an id inside one of five closed ranges, or any id from kCmdFirstBrush upwards without an
 * upper bound.
 */
#include "TpCommandID.h"

bool tpIsCommandInRange(int id)
{
    return (id >= kCmdMainFirst && id <= kCmdBrushSlotLast) ||
           (id >= kCmdSecondaryFirst && id <= kCmdSecondaryLast) ||
           (id >= kCmdToggleFirst && id <= kCmdToggleLast) ||
           (id >= kCmdHoldMenuFirst && id <= kCmdHoldMenuLast) ||
           (id >= kCmdStateFirst && id <= kCmdStateLast) || id >= kCmdFirstBrush;
}
