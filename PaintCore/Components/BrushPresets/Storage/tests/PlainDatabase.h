#pragma once

#include "PresetDatabase.h"

// A preset file of no particular kind, opened read-write (created when
// missing) as the storage opens any file; version 100 is its layout.
class PlainDatabase : public PresetDatabase
{
public:
    PlainDatabase() : PresetDatabase(100, {}) {}

    bool open(const qoString::IString& path)
    {
        qoString::IString reason;
        return openFile(path, Access::kReadWrite, reason) == OpenResult::kOpened;
    }
    void close() { closeFile(); }
};
