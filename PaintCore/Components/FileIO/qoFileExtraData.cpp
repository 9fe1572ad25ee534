/*
 * Defines the virtual destructor through which derived records are destroyed.
 */
#include "qoFileExtraData.h"

qoFileExtraData::~qoFileExtraData() = default;
