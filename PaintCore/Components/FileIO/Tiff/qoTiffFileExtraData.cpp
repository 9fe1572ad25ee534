/*
 * Gives the class's virtual destructor its single out-of-line definition.
 */
#include "qoTiffFileExtraData.h"

qoTiffFileExtraData::~qoTiffFileExtraData() = default;
