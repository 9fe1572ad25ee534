// A child program for the interrupted-write tests: runs one bulk write of a
// brush library to its end, unless it is killed first.
//
//   BrushLibraryWriter merge <factory file> <user folder> <older library>
//   BrushLibraryWriter migrate <library file>

#include <cstdio>
#include <cstring>

#include "BrushPresetDb.h"

namespace {

// The same ids on every run, so that every finished run leaves the same rows.
qoString::IString nextId()
{
    static int counter = 0;
    qoString::IString id;
    id.format(L"WRITERID%06d", ++counter);
    return id;
}

qoString::IString wide(const char* utf8)
{
    return qoString::IString(utf8, qoString::UTF8);
}

bool load(BrushPresetDb& db, const char* path, const char* userFolder)
{
    return db.open(wide(path), wide(userFolder)) && db.loadBrushes() && db.loadIcons() &&
           db.loadBrushSets(BrushPresetDb::kCurrentTier) && db.migrateIfNecessary(false);
}

} // namespace

int main(int argc, char** argv)
{
    BrushPresetDb::initialize(&nextId, nullptr);
    bool done = false;
    {
        BrushPresetDb db;
        if (argc == 5 && std::strcmp(argv[1], "merge") == 0)
            done = load(db, argv[2], argv[3]) && db.mergeDelta(wide(argv[4]), nullptr, nullptr, 1.0f);
        else if (argc == 3 && std::strcmp(argv[1], "migrate") == 0)
            done = load(db, argv[2], "");
        else
            std::fprintf(stderr, "usage: %s merge <factory> <user folder> <library> | migrate <library>\n", argv[0]);
    }
    if (!done)
        std::fprintf(stderr, "%s\n", BrushPresetDb::getError().asUTF8());
    BrushPresetDb::shutdown();
    return done ? 0 : 1;
}
