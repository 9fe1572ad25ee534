/*
 * Answers no for event kinds that do not override it.
 */
#include "TpActionEvent.h"

bool TpActionEvent::isSkaterEvent()
{
    return false;
}
