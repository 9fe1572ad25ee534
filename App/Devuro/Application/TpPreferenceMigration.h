#pragma once

#include <string>

class TpFeatureManager;

// The file copies of a migration.  Tests put a layer in its place that fails
// on demand.
class TpMigrationIO
{
public:
    virtual ~TpMigrationIO();
    // Copies one regular file (UTF-8 paths) over whatever is at `to`.
    virtual bool copyFile(const std::string& from, const std::string& to);

    static TpMigrationIO& system();
};

// Carries the preference and shared folders of an older product version over
// into this version's folders on the first run.  The copies go to staging
// folders beside the targets ("<folder>.migrating"), which take the targets'
// place only when every copy succeeded; the preference folder goes last, so an
// interrupted migration leaves it absent or empty and runs again at the next
// start.  A failed one leaves a mark beside it ("<folder>.migration-pending"),
// so that it runs again even when the run stored its own preferences; the
// older files then replace those of the same name.  Staging folders that a
// crash left are removed first.
class TpPreferenceMigration
{
public:
    enum Outcome {
        kNotNeeded,        // no older version, or this version's folder is in use
        kNothingToMigrate, // no older version left non-empty folders
        kMigrated,
        kFailed,           // logged; nothing of it stays
    };

    explicit TpPreferenceMigration(TpMigrationIO& io = TpMigrationIO::system()) : m_io(io) {}

    Outcome run(const TpFeatureManager& features);

    static const char* const kStagingSuffix;
    static const char* const kPendingSuffix;

private:
    bool copyTree(const std::string& from, const std::string& to);
    // Puts a staging folder in the target's place: renamed when the target is
    // absent or empty, else merged into it.
    bool putInPlace(const std::string& staging, const std::string& target);

    TpMigrationIO& m_io;
};
