/*
 * Gives the abstract event class its out-of-line virtual destructor.
 */
#include "qoActionEvent.h"

qoActionEvent::~qoActionEvent() = default;
