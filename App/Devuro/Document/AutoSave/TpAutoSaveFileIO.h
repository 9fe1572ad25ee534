#pragma once

#include "qoIString.h"

// A reader and writer of one file of the auto-save folder over the record it
// writes or fills.  Both throw qoUtil::Error on failure, after closing the file.
class TpAutoSaveFileIO
{
public:
    virtual ~TpAutoSaveFileIO() = default;

    // Writes the whole file, replacing any of that name.
    virtual void save(const qoString::IString& path) = 0;
    virtual void load(const qoString::IString& path) = 0;
};
