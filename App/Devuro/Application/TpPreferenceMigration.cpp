/*
 * Finds the first listed older version whose preference folder holds something and copies its two
 * folders into this version's. run first clears old staging, then decides from the target folder
 * and the pending mark whether to act, fills staging through copyTree, and hands each staging
 * folder to putInPlace. A failed step skips the later copies and ends in one failure path that
 * leaves the mark.
 */
#include "TpPreferenceMigration.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "TpFeatureManager.h"
#include "TpOutsideXMLFile.h"
#include "qoLog.h"
#include "qoRemoveTree.h"

namespace fs = std::filesystem;

const char* const TpPreferenceMigration::kStagingSuffix = ".migrating";
const char* const TpPreferenceMigration::kPendingSuffix = ".migration-pending";

namespace {

std::string utf8(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

bool isFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

// A folder that can be listed and holds something; false for anything else.
bool isFolderInUse(const std::string& path)
{
    std::error_code error;
    fs::directory_iterator entries(path, error);
    return !error && entries != fs::directory_iterator();
}

// The names of the list, empty parts dropped.
std::vector<qoString::IString> versionNames(const qoString::IString& list)
{
    std::vector<qoString::IString> names;
    size_t start = 0;
    // For "1.0;;2.0" (length 8) the parts are 0 to 3, the empty 4 to 4, and 5 to 8; start then
    // becomes 9 and ends the loop. The last part has no semicolon, so the length serves as its
    // end.
    while (start <= list.length()) {
        size_t end = list.find(L';', start);
        if (end == qoString::IString::npos)
            end = list.length();
        if (end > start)
            names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

} // namespace

TpMigrationIO::~TpMigrationIO() = default;

bool TpMigrationIO::copyFile(const std::string& from, const std::string& to)
{
    std::error_code error;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error) && !error;
}

TpMigrationIO& TpMigrationIO::system()
{
    static TpMigrationIO sSystem;
    return sSystem;
}

TpPreferenceMigration::Outcome TpPreferenceMigration::run(const TpFeatureManager& features)
{
    const TpProductInfo& info = features.getProductInfo();
    if (info.previousVersionFolders == info.versionFolder)
        return kNotNeeded;

    const std::string target = utf8(features.getFeaturePrefFullPath(qoString::IString()));
    const std::string sharedTarget = utf8(features.getFeatureSharedFullPath(qoString::IString()));
    if (target.empty() || sharedTarget.empty())
        return kNotNeeded;
    const std::string staging = target + kStagingSuffix;
    const std::string sharedStaging = sharedTarget + kStagingSuffix;
    const std::string pending = target + kPendingSuffix;
    qoOS::removeTree(staging);
    qoOS::removeTree(sharedStaging);
    std::error_code exists;
    // A folder in use without the mark belongs to this version and must not be overwritten; with
    // the mark an earlier attempt failed, so the copy is due again.
    if (isFolderInUse(target) && !fs::exists(pending, exists))
        return kNotNeeded;

    // The order of the list decides: the first name in use is taken, and after a failure no later
    // name is tried.
    for (const qoString::IString& name : versionNames(info.previousVersionFolders)) {
        const std::string older = utf8(features.getFeaturePrefFullPath(name));
        if (!isFolderInUse(older))
            continue;
        const std::string olderShared = utf8(features.getFeatureSharedFullPath(name));
        std::error_code error;
        // copyTree creates a single level only, so the parents must exist first.
        fs::create_directories(fs::path(target).parent_path(), error);
        fs::create_directories(fs::path(sharedTarget).parent_path(), error);
        bool copied = copyTree(older, staging);
        if (copied && isFolder(olderShared))
            copied = copyTree(olderShared, sharedStaging);
        qoOS::removeTree(staging + "/BannerNews");
        qoOS::removeTree(sharedStaging + "/BannerNews");
        // The next start judges by the preference folder and its mark alone. If the program stops
        // between the two moves, that folder is still absent, empty or marked, so the run repeats
        // and merges over the shared files already placed.
        if (copied && isFolder(sharedStaging))
            copied = putInPlace(sharedStaging, sharedTarget);
        if (copied)
            copied = putInPlace(staging, target);
        if (!copied) {
            qoOS::removeTree(staging);
            qoOS::removeTree(sharedStaging);
            // The run goes on and may store into the folder; the mark brings
            // the migration back at the next start all the same.
            std::ofstream(pending).close();
            qoLog::wlog(TpOutsideXMLFile::kLogCategory,
                        L"The preferences of version %S could not be copied into %s; the copy is tried again at "
                        L"the next start",
                        name.asWChar(), target.c_str());
            return kFailed;
        }
        // Had the mark stayed, each start would copy the older files over newer settings again.
        qoOS::removeTree(pending);
        qoLog::wlog(TpOutsideXMLFile::kLogCategory, L"The preferences of version %S were carried over",
                    name.asWChar());
        return kMigrated;
    }
    return kNothingToMigrate;
}

bool TpPreferenceMigration::copyTree(const std::string& from, const std::string& to)
{
    std::error_code error;
    // An existing folder is no error here, which lets putInPlace use this method to merge.
    fs::create_directory(to, error);
    if (error)
        return false;
    fs::directory_iterator entries(from, error);
    if (error)
        return false;
    for (const fs::directory_entry& entry : entries) {
        const std::string source = entry.path().string();
        const std::string copy = to + "/" + entry.path().filename().string();
        // symlink_status looks at the link itself, so a link is recreated rather than followed,
        // and a link to a parent folder cannot cause endless recursion.
        const fs::file_status status = entry.symlink_status(error);
        if (error)
            return false;
        if (fs::is_symlink(status)) {
            fs::copy_symlink(source, copy, error);
            if (error)
                return false;
        } else if (fs::is_directory(status)) {
            if (!copyTree(source, copy))
                return false;
        } else if (fs::is_regular_file(status)) {
            if (!m_io.copyFile(source, copy))
                return false;
        }
    }
    return true;
}

bool TpPreferenceMigration::putInPlace(const std::string& staging, const std::string& target)
{
    std::error_code error;
    // A rename can replace an empty folder but not one with entries, hence the merge below.
    if (!isFolderInUse(target)) {
        fs::rename(staging, target, error);
        return !error;
    }
    if (!copyTree(staging, target))
        return false;
    qoOS::removeTree(staging);
    return true;
}
