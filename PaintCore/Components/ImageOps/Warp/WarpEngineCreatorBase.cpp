/*
 * Construction and destruction are defaulted; derived creators supply the engine.
 */
#include "WarpEngineCreatorBase.h"

WarpEngineCreatorBase::WarpEngineCreatorBase() = default;

WarpEngineCreatorBase::~WarpEngineCreatorBase() = default;
