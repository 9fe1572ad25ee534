/*
 * Only the destructor is defined here; the constructors are QObject's.
 */
#include "TpQNativeEventFilter.h"

TpQNativeEventFilter::~TpQNativeEventFilter() = default;
