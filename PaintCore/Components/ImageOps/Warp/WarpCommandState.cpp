/*
 * Holds just the defaulted construction and destruction; subclasses supply cache and restore.
 */
#include "WarpCommandState.h"

WarpCommandState::WarpCommandState() = default;

WarpCommandState::~WarpCommandState() = default;
