/*
 * Holds just the defaulted construction and destruction; both creation calls are pure virtual.
 */
#include "WarpCommandCreator.h"

WarpCommandCreator::WarpCommandCreator() = default;

WarpCommandCreator::~WarpCommandCreator() = default;
