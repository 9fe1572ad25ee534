// Loading a brush library of 1,000 brushes with their icons, built with the
// library's own operations in a temporary folder: open, loadBrushes,
// loadIcons and loadBrushSets, against the sqlite3 shell running the same
// reads in one transaction on the same file (its start-up, measured with an
// empty script, taken off), all in the same run.  Counters: "load_ms", the
// shell's "shell_ms" and "ratio_to_shell" (our time over the shell's; the
// layer over SQLite costs the rest), and for fetching every brush's icon once
// "fetch_ms" with "ratio_to_memcpy" against copying the decoded pixels.  The
// merge of an older user library of 1,000 brushes into a fresh copy of a
// factory-plus-user pair: "merge_ms", the shell's "shell_ms" for the same
// INSERTs in one transaction, and "ratio_to_shell".  Opening the factory
// library the build makes with a user folder, as the program opens it, and
// the full integrity check that the open runs on it, on a connection of its
// own: "open_ms" (the check included), "check_ms", the quick check's
// "quick_ms" for comparison, "load_ms" for the open with every load and the
// composition, and the check's share: "ratio_check_to_open" against the rest
// of the open, "ratio_check_to_load" against the whole load.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>

#include "BenchSupport.h"
#include "BrushPresetDb.h"
#include "BrushPresetEngine.h"
#include "PresetStatement.h"
#include "ilVQMemoryImg.h"

namespace {

using BenchSupport::Clock;
using BenchSupport::seconds;

constexpr int kBrushes = 1000;
constexpr int kSets = 10;
constexpr int kIconSide = 48;
constexpr int kRuns = 5;

qoString::IString numberedId(const wchar_t* prefix, int n)
{
    qoString::IString id;
    id.format(L"%S%04d", prefix, n);
    return id;
}

qoString::IString nextId()
{
    static int counter = 0;
    return numberedId(L"ID", ++counter);
}

// An icon with some structure, so that its PNG is not trivially small.
qo::Reference<ilVQMemoryImg> iconImage(int side, int seed)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(side, side, 1, 4), ilUChar, ilInterleaved));
    uint8_t* pixels = image->getData();
    for (int i = 0; i < side * side; ++i) {
        pixels[4 * i + 0] = uint8_t(i * 7 + seed);
        pixels[4 * i + 1] = uint8_t((i / side) * 5 + seed * 3);
        pixels[4 * i + 2] = uint8_t((i % side) * 11);
        pixels[4 * i + 3] = uint8_t(128 + (i + seed) % 128);
    }
    return image;
}

struct Library {
    std::string folder;
    std::string file;
    std::string shellScript;
    size_t iconBytes = 0; // decoded pixels of every brush's normal icon

    Library()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brushlibrary.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        folder = pattern;
        file = folder + "/library.sqlite3";
        build();
    }
    ~Library()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }

    void build()
    {
        BrushPresetDb db;
        if (!db.open(qoString::IString(file.c_str(), qoString::UTF8), qoString::IString()))
            return;
        // Building is not what is measured: no waiting for the disk.
        sqlite3Exec(db, "PRAGMA synchronous=OFF");
        std::vector<qoString::IString> sets;
        for (int s = 0; s < kSets; ++s) {
            const qo::Reference<BrushPresetSet> set =
                db.createBrushSet(numberedId(L"Set ", s), qoString::IString(), qoString::IString(), BrushPresetDb::kAtEnd, 20);
            if (set)
                sets.push_back(set->m_uuid);
        }
        for (int b = 0; b < kBrushes && !sets.empty(); ++b) {
            qoString::IString iconId = numberedId(L"icon ", b);
            db.addIcon(iconImage(kIconSide, b), iconImage(2 * kIconSide, b), iconId, qoString::IString(), false, false);
            const qo::Reference<BrushPreset> brush =
                BrushPresetEngine::createDefaultBrush(b % 2 ? BrushPreset::Brush : BrushPreset::Marker, false);
            if (!brush)
                continue;
            brush->setId(numberedId(L"brush ", b));
            brush->setIconId(iconId);
            db.addBrush(brush, sets[size_t(b) % sets.size()], false, BrushPresetDb::kAtEnd, nullptr, false);
            iconBytes += size_t(kIconSide) * kIconSide * 4;
        }
        db.setBrushPalette({numberedId(L"brush ", 1), numberedId(L"brush ", 2)}, false, 20);

        // The reads a load makes, for the shell; a load skips tables the file lacks.
        auto selectAll = [&](const char* table) {
            return db.existsTable(qoString::IString(table, qoString::UTF8)) ? std::string("SELECT * FROM ") + table + ";\n"
                                                                            : std::string();
        };
        shellScript = "BEGIN;\n";
        for (const char* table : {"Brush", "BrushFactoryDefaults", "CustomBrush", "CustomBrushDefaults"})
            shellScript += selectAll(table);
        shellScript += "SELECT id, personalizedName, flags FROM Icons;\n";
        shellScript += selectAll("BrushSet") + selectAll("BrushSetFactoryDefaults");
        for (const qoString::IString& uuid : sets) {
            const std::string quoted = "'" + std::string(uuid.asUTF8()) + "'";
            shellScript += "SELECT * FROM Brush_BrushSet_Map WHERE setUUID = " + quoted + ";\n";
            shellScript += "SELECT * FROM Brush_BrushSet_MapFactoryDefaults WHERE setUUID = " + quoted +
                           " AND brushUUID IN (SELECT id FROM BrushFactoryDefaults) ORDER BY setIndex;\n";
        }
        shellScript += selectAll("BrushFavorites") + selectAll("BrushFavoritesFactoryDefaults");
        shellScript += selectAll("Configurations") + "COMMIT;\n";
    }

    static void sqlite3Exec(BrushPresetDb& db, const char* sql)
    {
        PresetStatement statement(db.getSqliteDb(), qoString::IString(sql, qoString::UTF8));
        statement.step();
    }

    // This library as the factory file of a pair, with its user folder.
    bool loadPair(BrushPresetDb& db, const std::string& userFolder) const
    {
        return db.open(qoString::IString(file.c_str(), qoString::UTF8), qoString::IString(userFolder.c_str(), qoString::UTF8)) &&
               db.loadBrushes() && db.loadIcons() && db.loadBrushSets(BrushPresetDb::kCurrentTier) &&
               db.migrateIfNecessary(false);
    }

    bool load(BrushPresetDb& db) const
    {
        return db.open(qoString::IString(file.c_str(), qoString::UTF8), qoString::IString()) && db.loadBrushes() &&
               db.loadIcons() && db.loadBrushSets(BrushPresetDb::kCurrentTier);
    }

    // Seconds the sqlite3 shell takes for a script, its output thrown away.
    double shellSeconds(const std::string& script) const
    {
        const std::string scriptFile = folder + "/reads.sql";
        std::ofstream(scriptFile) << script;
        const std::string command = "sqlite3 -batch '" + file + "' < '" + scriptFile + "' > /dev/null 2>&1";
        double best = 1e9;
        for (int i = 0; i < kRuns; ++i) {
            const Clock::time_point t = Clock::now();
            const int status = std::system(command.c_str());
            const double spent = seconds(t);
            if (status != 0)
                return -1;
            best = std::min(best, spent);
        }
        return best;
    }
};

const Library& library()
{
    static const Library built;
    return built;
}

void BM_LoadLibrary(benchmark::State& state)
{
    const Library& lib = library();
    if (lib.shellScript.empty()) {
        state.SkipWithError("the library could not be built");
        return;
    }
    double best = 1e9;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            BrushPresetDb db;
            const Clock::time_point t = Clock::now();
            const bool loaded = lib.load(db);
            const double spent = seconds(t);
            if (!loaded || db.getBrushCount() != size_t(kBrushes)) {
                state.SkipWithError("the library did not load");
                return;
            }
            best = std::min(best, spent);
        }
    }
    const double startUp = lib.shellSeconds("");
    const double reads = lib.shellSeconds(lib.shellScript);
    if (startUp < 0 || reads < 0) {
        state.SkipWithError("no sqlite3 shell");
        return;
    }
    const double shell = std::max(reads - startUp, 1e-6);
    state.counters["load_ms"] = best * 1e3;
    state.counters["shell_ms"] = shell * 1e3;
    state.counters["ratio_to_shell"] = best / shell;
}

void BM_FetchEveryIcon(benchmark::State& state)
{
    const Library& lib = library();
    double best = 1e9;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            BrushPresetDb db;
            if (!lib.load(db)) {
                state.SkipWithError("the library did not load");
                return;
            }
            const Clock::time_point t = Clock::now();
            int fetched = 0;
            for (size_t b = 0; b < db.getBrushCount(); ++b)
                fetched += db.getBrushAt(b)->getIcon(false, false) != nullptr;
            const double spent = seconds(t);
            if (fetched != kBrushes) {
                state.SkipWithError("an icon is missing");
                return;
            }
            best = std::min(best, spent);
        }
    }
    state.counters["fetch_ms"] = best * 1e3;
    state.counters["ratio_to_memcpy"] = best / BenchSupport::memcpySeconds(lib.iconBytes);
}

// An older user library of 1,000 brushes the factory does not know, in sets
// named as the factory's, merged into a factory-plus-user pair whose factory
// is the library above.  The shell's reference: the INSERTs the merge makes
// for each brush (its row, its defaults row, its membership) in one
// transaction, on a copy of the same user file.
struct MergeFixture {
    std::string folder;
    std::string deltaFile;
    std::string userFolder;
    std::string userFile;
    std::string pristineUser;
    std::string insertScript;

    explicit MergeFixture(const Library& factory)
    {
        if (factory.shellScript.empty())
            return;
        folder = factory.folder;
        deltaFile = folder + "/older.sqlite3";
        userFolder = folder + "/user";
        userFile = userFolder + "/" + std::string(BrushPresetDb::getUserDbFileName().asUTF8());
        std::filesystem::create_directory(userFolder);
        if (!buildDelta())
            return;
        BrushPresetDb pair;
        if (!factory.loadPair(pair, userFolder))
            return;
        pair.close();
        pristineUser = readFile(userFile);
        insertScript = "BEGIN;\n";
        for (const char* table : {"CustomBrush", "CustomBrushDefaults"}) {
            const std::string rows = capture("sqlite3 -batch '" + deltaFile + "' \".mode insert " + table +
                                             "\" \"SELECT * FROM CustomBrush\"");
            std::string schema = capture("sqlite3 -batch '" + deltaFile + "' \".schema " + table + "\"");
            schema.replace(0, std::string("CREATE TABLE").size(), "CREATE TABLE IF NOT EXISTS");
            insertScript += schema + rows;
        }
        std::string schema = capture("sqlite3 -batch '" + deltaFile + "' \".schema Brush_BrushSet_Map\"");
        schema.replace(0, std::string("CREATE TABLE").size(), "CREATE TABLE IF NOT EXISTS");
        insertScript += schema;
        insertScript += capture("sqlite3 -batch '" + deltaFile +
                                "' \"SELECT 'INSERT INTO Brush_BrushSet_Map VALUES(' || quote(brushUUID) || ',' || "
                                "quote(setUUID) || ',' || setIndex || ', 1);' FROM Brush_BrushSet_Map\"");
        insertScript += "COMMIT;\n";
    }

    bool buildDelta()
    {
        BrushPresetDb db;
        if (!db.open(qoString::IString(deltaFile.c_str(), qoString::UTF8), qoString::IString()))
            return false;
        Library::sqlite3Exec(db, "PRAGMA synchronous=OFF");
        std::vector<qoString::IString> sets;
        for (int s = 0; s < kSets; ++s) {
            const qo::Reference<BrushPresetSet> set = db.createBrushSet(
                numberedId(L"Set ", s), qoString::IString(), qoString::IString(), BrushPresetDb::kAtEnd, 20);
            if (!set)
                return false;
            sets.push_back(set->m_uuid);
        }
        for (int b = 0; b < kBrushes; ++b)
            if (db.createBrush(BrushPreset::Brush, sets[size_t(b) % sets.size()], numberedId(L"Older ", b),
                               BrushPresetDb::kAtEnd, qoString::IString())
                    .isNull())
                return false;
        return true;
    }

    static std::string readFile(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::string capture(const std::string& command)
    {
        std::string out;
        if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
                out.append(buffer, n);
            ::pclose(pipe);
        }
        return out;
    }
    void restoreUser() const
    {
        std::filesystem::remove(userFile + "-journal");
        std::ofstream(userFile, std::ios::binary | std::ios::trunc) << pristineUser;
    }
};

void BM_MergeOlderLibrary(benchmark::State& state)
{
    const Library& lib = library();
    static const MergeFixture fixture(lib);
    if (fixture.insertScript.empty()) {
        state.SkipWithError("the libraries could not be built");
        return;
    }
    const qoString::IString delta(fixture.deltaFile.c_str(), qoString::UTF8);
    double best = 1e9;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            fixture.restoreUser();
            BrushPresetDb db;
            if (!lib.loadPair(db, fixture.userFolder)) {
                state.SkipWithError("the pair did not load");
                return;
            }
            const size_t customBefore = db.getDeltaDb()->getCustomBrushTable().getBrushCount();
            const Clock::time_point t = Clock::now();
            const bool merged = db.mergeDelta(delta, nullptr, nullptr, 1.0f);
            const double spent = seconds(t);
            if (!merged || db.getDeltaDb()->getCustomBrushTable().getBrushCount() != customBefore + kBrushes) {
                state.SkipWithError("the merge failed");
                return;
            }
            best = std::min(best, spent);
        }
    }
    // The shell on a copy of the same user file, its start-up taken off.
    double reads = 1e9, startUp = 1e9;
    const std::string scriptFile = fixture.folder + "/inserts.sql";
    std::ofstream(scriptFile) << fixture.insertScript;
    for (int i = 0; i < kRuns; ++i) {
        fixture.restoreUser();
        Clock::time_point t = Clock::now();
        const int status = std::system(("sqlite3 -batch '" + fixture.userFile + "' < '" + scriptFile + "' > /dev/null 2>&1").c_str());
        reads = std::min(reads, seconds(t));
        t = Clock::now();
        std::system(("sqlite3 -batch '" + fixture.userFile + "' < /dev/null > /dev/null 2>&1").c_str());
        startUp = std::min(startUp, seconds(t));
        if (status != 0) {
            state.SkipWithError("no sqlite3 shell");
            return;
        }
    }
    const double shell = std::max(reads - startUp, 1e-6);
    state.counters["merge_ms"] = best * 1e3;
    state.counters["shell_ms"] = shell * 1e3;
    state.counters["ratio_to_shell"] = best / shell;
}

// CPU seconds of the thread for the best of several runs of a step (steadier
// than the wall clock on a shared machine; the file stays in the system's
// cache); negative when a run fails.
template <class Step>
double bestOf(int runs, Step step)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const double t = BenchSupport::threadSeconds();
        if (!step())
            return -1;
        best = std::min(best, BenchSupport::threadSeconds() - t);
    }
    return best;
}

// CPU seconds of the best of several runs of a check on a fresh connection to
// the file, as the open runs it; negative when the file is not found whole.
double checkSeconds(const std::string& file, const char* pragma, int runs)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return -1;
        }
        const double t = BenchSupport::threadSeconds();
        bool whole;
        {
            PresetStatement check(db, qoString::IString(pragma, qoString::UTF8));
            whole = check.step() == SQLITE_ROW &&
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) == "ok";
        }
        const double spent = BenchSupport::threadSeconds() - t;
        sqlite3_close(db);
        if (!whole)
            return -1;
        best = std::min(best, spent);
    }
    return best;
}

void BM_OpenFactoryLibrary(benchmark::State& state)
{
    const std::string factory = BRUSHLIBRARY_FACTORY;
    const Library& lib = library(); // a temporary folder for the user file
    if (lib.folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string userFolder = lib.folder + "/factory-user";
    std::filesystem::create_directory(userFolder);
    const qoString::IString path(factory.c_str(), qoString::UTF8);
    const qoString::IString user(userFolder.c_str(), qoString::UTF8);
    constexpr int kOpenRuns = 30;
    double open = -1, load = -1, check = -1, quick = -1;
    for (auto _ : state) {
        open = bestOf(kOpenRuns, [&] {
            BrushPresetDb db;
            return db.open(path, user);
        });
        load = bestOf(kOpenRuns, [&] {
            BrushPresetDb db;
            return db.open(path, user) && db.loadBrushes() && db.loadIcons() &&
                   db.loadBrushSets(BrushPresetDb::kCurrentTier) && db.migrateIfNecessary(false);
        });
        check = checkSeconds(factory, "PRAGMA integrity_check", kOpenRuns);
        quick = checkSeconds(factory, "PRAGMA quick_check", kOpenRuns);
    }
    if (open < 0 || load < 0 || check < 0 || quick < 0) {
        state.SkipWithError("the factory library did not open whole");
        return;
    }
    state.counters["open_ms"] = open * 1e3;
    state.counters["check_ms"] = check * 1e3;
    state.counters["quick_ms"] = quick * 1e3;
    state.counters["load_ms"] = load * 1e3;
    state.counters["ratio_check_to_open"] = check / std::max(open - check, 1e-9);
    state.counters["ratio_check_to_load"] = check / load;
}

BENCHMARK(BM_LoadLibrary)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFactoryLibrary)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeOlderLibrary)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchEveryIcon)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

// The library is set up before any other SQLite call of the process.
int main(int argc, char** argv)
{
    BrushPresetDb::initialize(&nextId, nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BrushPresetDb::shutdown();
    return 0;
}
