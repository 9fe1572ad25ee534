/*
 * Checks that a failed write of the brush library changes nothing, neither in the files nor in
 * memory. A table of cases pairs an operation with a trigger that makes one of its statements
 * fail, and a single test body runs them all. It describes files and memory, runs the operation,
 * compares, and then repeats the operation on a library without the trigger to show that it can
 * succeed. The function of a case may thus run on two databases and must keep no state between
 * them.
 */
#include <functional>

#include "LibraryTestSupport.h"
#include "ilVQMemoryImg.h"

namespace {

constexpr unsigned long kEnd = BrushPresetDb::kAtEnd;

qo::Reference<ilVQMemoryImg> greyImage()
{
    return new ilVQMemoryImg(ilSize(2, 2, 1, 1), ilUChar, ilInterleaved);
}

// A trigger that makes a write of the table fail, as a full disk would.
std::string refuse(const std::string& when)
{
    // The text goes in right after BEFORE, so it may carry a column list or a WHEN clause: "UPDATE
    // OF stamp1 ON Brush" fires only for statements that set stamp1. RAISE(ABORT) undoes just the
    // failing statement and leaves the transaction open, so rows written earlier disappear only if
    // the operation under test rolls back itself. The trigger's name is fixed, which allows one
    // per file.
    return "CREATE TRIGGER refuse_write BEFORE " + when + " BEGIN SELECT RAISE(ABORT, 'injected failure'); END;";
}

// One operation and the trigger that breaks it. write reports the operation's own verdict, so it
// has to give false with the trigger in place and true without it.
struct WriteCase {
    const char* name;
    bool pair;            // a factory file with a user file, else a library standing alone
    std::string trigger;  // on the table the operation writes last, in the file it writes
    bool callerEdits;     // the caller changed brush values before the write; they stay
                          // (savePaletteItems writes rows only: its caller keeps the memory)
    std::function<bool(BrushPresetDb&)> write;
};

class AtomicWrites : public LibraryTest
{
protected:
    // The factory file of a pair is compared byte for byte, as no case may touch it. The file that
    // is written is compared as an SQL dump, which shows schema and rows but not how SQLite lays
    // out its pages. The choice follows m_pair, so a library must be open before this is called.
    std::string files() const
    {
        return m_pair ? readBytes("factory.sqlite3") + shell(userFile(), ".dump") : shell(libraryFile(), ".dump");
    }
};

TEST_F(AtomicWrites, AFailedWriteLeavesFilesAndMemoryAsTheyWere)
{
    // Cases below capture this by reference, so it has to live as long as the loop that runs them.
    auto brush = [](BrushPresetDb& db, const wchar_t* id) { return db.findBrush(id); };
    // The cases before the blank line use a library standing alone, those after it a factory file
    // with a user file. A WHEN clause lets other rows through: with NEW.setIndex = 3 a row
    // renumbered to 1 or 2 is accepted and the one that gets 3 is refused, which leaves a
    // half-done renumbering to undo. Cases that create a table in front of the trigger do so
    // because a trigger needs its table to exist.
    const WriteCase cases[] = {
        {"createBrush", false, refuse("INSERT ON Brush_BrushSet_MapFactoryDefaults"), false,
         [](BrushPresetDb& db) { return !db.createBrush(BrushPreset::Brush, L"set-sketch", L"", kEnd, L"").isNull(); }},
        {"addBrush of a new brush", false, refuse("INSERT ON Brush_BrushSet_MapFactoryDefaults"), false,
         [](BrushPresetDb& db) {
             qo::Reference<BrushPreset> b(new BrushPreset(nullptr));
             b->setName(L"Newbie");
             return !db.addBrush(b, L"set-sketch", false, 1, nullptr, false).isNull();
         }},
        {"addBrush of a known brush", false, refuse("INSERT ON Brush_BrushSet_MapFactoryDefaults"), false,
         [](BrushPresetDb& db) {
             // The id of a brush the library already holds is what sets this case apart from the
             // one before, where the new brush is given only a name.
             qo::Reference<BrushPreset> b(new BrushPreset(nullptr));
             b->setId(L"ink");
             return !db.addBrush(b, L"set-empty", false, kEnd, nullptr, false).isNull();
         }},
        {"duplicateBrush", false, refuse("INSERT ON Brush_BrushSet_MapFactoryDefaults"), false,
         [](BrushPresetDb& db) { return !db.duplicateBrush(L"ink", L"set-ink", L"Copy", 0, true, L"").isNull(); }},
        {"deleteBrush of a built-in brush", false, refuse("DELETE ON Brush_BrushSet_Map"), false,
         [](BrushPresetDb& db) { return db.deleteBrush(L"marker"); }},
        {"deleteBrush of a user-made brush", false, refuse("DELETE ON Brush_BrushSet_Map"), false,
         [](BrushPresetDb& db) { return db.deleteBrush(L"Custom_A"); }},
        {"resetBrush, its stamps", false, refuse("UPDATE OF stamp1 ON Brush"), false,
         [](BrushPresetDb& db) { return db.resetBrush(L"ink", false, BrushPreset::kResetAll); }},
        {"resetBrush of the icon", false, refuse("UPDATE OF stamp1 ON Brush"), false,
         [](BrushPresetDb& db) { return db.resetBrush(L"pencil", false, BrushPreset::kResetIcon); }},
        {"createBrushSet, the factory renumbering", false, refuse("UPDATE ON BrushSetFactoryDefaults WHEN NEW.[index] = 4"),
         false, [](BrushPresetDb& db) { return !db.createBrushSet(L"New", L"", L"", 1, -1).isNull(); }},
        {"deleteBrushSet with its brushes", false, refuse("DELETE ON BrushSet"), false,
         [](BrushPresetDb& db) { return db.deleteBrushSet(0, true); }},
        {"moveBrush within its set", false, refuse("UPDATE ON Brush_BrushSet_Map WHEN NEW.setIndex = 3"), false,
         [](BrushPresetDb& db) { return db.moveBrush(L"pencil", 0, kEnd); }},
        {"moveBrush to another set", false, refuse("INSERT ON Brush_BrushSet_Map"), false,
         [](BrushPresetDb& db) { return db.moveBrush(L"chalk", 2, kEnd); }},
        {"reorderBrushSet after pinning the quick set", false, refuse("UPDATE ON BrushSet WHEN NEW.[index] = 3"), false,
         [](BrushPresetDb& db) { return db.reorderBrushSet(0, kEnd); }},
        {"saveBrush", false, refuse("UPDATE ON Brush"), true,
         [&](BrushPresetDb& db) {
             const qo::Reference<BrushPreset> b = brush(db, L"pencil");
             b->setPersonalizedName(L"Edited");
             return b->save();
         }},
        {"saveBrushBlobData", false, refuse("UPDATE OF stamp1 ON Brush"), true,
         [&](BrushPresetDb& db) {
             const qo::Reference<BrushPreset> b = brush(db, L"pencil");
             // The temporary reference lasts to the end of this statement, so the image reaches
             // the save below only if setStampImage takes a reference of its own.
             b->setStampImage(0, greyImage().get());
             return BrushPreset::saveBlobData(*b, b->getBrushTable(), false);
         }},
        {"saveBrushSet", false, refuse("UPDATE ON BrushSet"), false,
         [](BrushPresetDb& db) {
             // Both calls of getBrushSetAt have to give the same object, or save would not see the
             // edited state.
             db.getBrushSetAt(0)->m_state = L"[edited]";
             return db.getBrushSetAt(0)->save();
         }},
        {"setQuickBrushSetName", false, refuse("INSERT ON Configurations"), false,
         [](BrushPresetDb& db) { return db.setQuickBrushSetName(L"Inking"); }},
        {"addIcon", false, refuse("UPDATE ON Icons"), false,
         [](BrushPresetDb& db) {
             qoString::IString id;
             return db.addIcon(greyImage(), nullptr, id, L"", false, true);
         }},
        {"addTexture", false, refuse("UPDATE ON Textures"), false,
         [](BrushPresetDb& db) {
             // saveTexture writes with an UPDATE, which needs the row to be there already.
             // Refusing that UPDATE therefore tests that the freshly inserted row is taken back.
             qoString::IString id;
             return db.addTexture(greyImage(), id, 1, L"", false);
         }},
        {"setIconPersonalizedName", false, refuse("UPDATE ON Icons"), false,
         [](BrushPresetDb& db) { return db.setIconPersonalizedName(L"GreyIcon", L"Grey"); }},
        {"setTexturePersonalizedName", false, refuse("UPDATE ON Textures"), false,
         [](BrushPresetDb& db) { return db.setTexturePersonalizedName(L"Unused", L"Used"); }},
        {"deleteIcon", false, refuse("DELETE ON Icons"), false,
         [](BrushPresetDb& db) { return db.deleteIcon(L"GreyIcon"); }},
        {"deleteTexture", false, refuse("DELETE ON Textures"), false,
         [](BrushPresetDb& db) { return db.deleteTexture(L"Unused"); }},
        {"setBrushPalette with its factory defaults", false, refuse("INSERT ON BrushFavoritesFactoryDefaults"), false,
         [](BrushPresetDb& db) { return db.setBrushPalette({L"chalk", L"marker"}, false, 20); }},
        {"savePaletteItems, the last item", false, refuse("INSERT ON BrushFavorites WHEN NEW.paletteIndex = 3"), true,
         [](BrushPresetDb& db) {
             // Items a and b, with indexes 1 and 2, pass the trigger and c with index 3 is
             // refused, so rows already written for this palette have to go again.
             BrushPresetPalette::ItemList items = {new BrushPresetPalette::Item(L"a", 1, 20),
                                                   new BrushPresetPalette::Item(L"b", 2, 20),
                                                   new BrushPresetPalette::Item(L"c", 3, 20)};
             return db.savePaletteItems(items, &db.getFavoritesTable());
         }},

        {"the first save of a built-in brush", true, refuse("UPDATE OF stamp1 ON Brush"), true,
         [&](BrushPresetDb& db) {
             // No edit of the marker has been saved before, so its row in the user file is new
             // too. When the stamp write that follows is refused, that row must not stay behind.
             const qo::Reference<BrushPreset> b = brush(db, L"marker");
             b->setPersonalizedName(L"Edited");
             return b->save();
         }},
        {"the first stamp save of a built-in brush", true, refuse("UPDATE OF stamp1 ON Brush"), true,
         [&](BrushPresetDb& db) {
             // Nothing is edited here, unlike in the case above: saving the stamps alone must also
             // leave no trace when it fails.
             const qo::Reference<BrushPreset> b = brush(db, L"chalk");
             return BrushPreset::saveBlobData(*b, b->getBrushTable(), false);
         }},
        {"resetBrush of a user-made brush", true, refuse("UPDATE OF stamp1 ON CustomBrush"), false,
         [](BrushPresetDb& db) { return db.resetBrush(L"Custom_U", false, BrushPreset::kResetAll); }},
        {"resetBrush of a changed built-in brush, partly", true, refuse("UPDATE OF stamp1 ON Brush"), false,
         [](BrushPresetDb& db) { return db.resetBrush(L"ink", false, BrushPreset::kResetIcon); }},
        {"resetBrush of a changed built-in brush, all", true, refuse("DELETE ON Brush"), false,
         [](BrushPresetDb& db) { return db.resetBrush(L"ink", false, BrushPreset::kResetAll); }},
        {"setQuickBrushSetName in the user file", true,
         "CREATE TABLE [Configurations] ([Name] STRING,                     [Value] STRING);" +
             refuse("INSERT ON Configurations"),
         false, [](BrushPresetDb& db) { return db.setQuickBrushSetName(L"Inking"); }},
        {"addIcon to the user file", true, refuse("UPDATE ON Icons"), false,
         [](BrushPresetDb& db) {
             qoString::IString id;
             return db.addIcon(greyImage(), greyImage(), id, L"", false, true);
         }},
        {"addTexture to the user file", true, refuse("UPDATE ON Textures"), false,
         [](BrushPresetDb& db) {
             qoString::IString id = L"FactoryTexture";
             return db.addTexture(greyImage(), id, 2, L"", false);
         }},
        {"deleteTexture of the user file", true, refuse("DELETE ON Textures"), false,
         [](BrushPresetDb& db) { return db.deleteTexture(L"UserTexture2"); }},
        {"vacuumTextures, the last unused texture", true, refuse("DELETE ON Textures WHEN OLD.id = 'Spare'"), false,
         [](BrushPresetDb& db) {
             // The verdict is taken from the texture count rather than from the call: a count
             // still at 4 means nothing was removed. The trigger refuses only 'Spare', so textures
             // deleted before it must come back for the count to be 4 again.
             db.vacuumTextures();
             return db.getDeltaDb()->getTextureTable().getCount() != 4;
         }},
        {"setBrushPalette after copying the factory palette", true,
         "CREATE TABLE [BrushFavoritesFactoryDefaults] ([brushUUID] STRING, [paletteIndex] DEFAULT 0, [tier] DEFAULT 0);" +
             refuse("INSERT ON BrushFavoritesFactoryDefaults"),
         false, [](BrushPresetDb& db) { return db.setBrushPalette({L"chalk"}, false, 20); }},
        {"createBrushSet in the user file", true, kUserSetTables + refuse("INSERT ON BrushSet"), false,
         [](BrushPresetDb& db) { return !db.createBrushSet(L"New", L"", L"", 1, -1).isNull(); }},
        {"reorderBrushSet of a factory set", true, kUserSetTables + refuse("INSERT ON BrushSet"), false,
         [](BrushPresetDb& db) { return db.reorderBrushSet(0, kEnd); }},
        {"saveBrushSet of a factory set", true, kUserSetTables + refuse("INSERT ON BrushSet"), false,
         [](BrushPresetDb& db) { return db.getBrushSetAt(1)->save(); }},
        {"deleteBrushSet of a factory set, after its memberships", true, kUserSetTables + refuse("INSERT ON BrushSet"),
         false, [](BrushPresetDb& db) { return db.deleteBrushSet(1, false); }},
        {"deleteBrush of a factory member", true, kUserSetTables + refuse("INSERT ON Brush_BrushSet_Map"), false,
         [](BrushPresetDb& db) { return db.deleteBrush(L"chalk"); }},
        {"moveBrush to another set in the user file", true, kUserSetTables + refuse("INSERT ON Brush_BrushSet_Map"),
         false, [](BrushPresetDb& db) { return db.moveBrush(L"chalk", 2, kEnd); }},
        {"moveBrush within its set in the user file", true, kUserSetTables + refuse("INSERT ON Brush_BrushSet_Map"),
         false, [](BrushPresetDb& db) { return db.moveBrush(L"pencil", 0, kEnd); }},
        {"createBrush in the user file", true, kUserSetTables + refuse("INSERT ON Brush_BrushSet_Map"), false,
         [](BrushPresetDb& db) { return !db.createBrush(BrushPreset::Brush, L"set-sketch", L"", 1, L"").isNull(); }},
        {"copyBrushPaletteToDeltaDb", true,
         "CREATE TABLE [BrushFavorites] ([brushUUID] STRING, [paletteIndex] DEFAULT 0, [tier] DEFAULT 0);" +
             refuse("INSERT ON BrushFavorites"),
         false, [](BrushPresetDb& db) { return db.copyBrushPaletteToDeltaDb(); }},
    };

    // Every round opens its own library, so a case does not see what an earlier one wrote and
    // cases can be added or reordered freely.
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        BrushPresetDb db;
        if (c.pair)
            openPair(db, "", c.trigger);
        else
            openStandAlone(db, c.trigger);
        // Taken after opening, so that anything opening itself writes belongs to the starting
        // state.
        const std::string before = files();
        // Where the caller has edited a brush, its values rightly differ from the description
        // taken before and from the file, so they are left out of the comparisons.
        const Detail detail = c.callerEdits ? Detail::kNoBrushValues : Detail::kEverything;
        const std::string memory = describe(db, detail);

        EXPECT_FALSE(c.write(db));
        EXPECT_EQ(files(), before) << "the rows are rolled back";
        EXPECT_EQ(describe(db, detail), memory) << "memory is unchanged";
        // Comparing db with its own earlier description cannot show an error present in both. A
        // second database that reads the files afresh can.
        BrushPresetDb fresh;
        reopen(fresh);
        EXPECT_EQ(describe(db, detail), describe(fresh, detail)) << "memory is the file's";
        // SQLite refuses to begin a transaction inside another, so a 0 shows that the failed write
        // closed its own. The abort then ends this probe, leaving nothing open.
        EXPECT_EQ(db.beginTransaction(), 0) << "no transaction is left open";
        db.abortTransaction();

        // Without the failure the same write lands, in the file and in memory.
        BrushPresetDb done;
        // Opened without the trigger but otherwise the same, so the trigger is the only difference
        // between the two runs.
        if (c.pair)
            openPair(done);
        else
            openStandAlone(done);
        // Without this check a case could pass for the wrong reason, for example because a
        // mistyped brush id made the operation fail before it reached the trigger.
        EXPECT_TRUE(c.write(done));
        // These cases end with the success itself. savePaletteItems, for one, writes rows and
        // leaves memory to its caller, so the two would differ here even though all went well.
        if (c.callerEdits)
            continue;
        BrushPresetDb written;
        reopen(written);
        EXPECT_EQ(describe(done, Detail::kLists), describe(written, Detail::kLists)) << "after success";
    }
}

} // namespace
