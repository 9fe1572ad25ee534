/*
 * Takes an update from the feed check through download and extraction to installation, and keeps
 * its progress in user preferences. Each long step runs in a task whose end is posted to the main
 * thread, where an onFinish method picks the next step: a newer version leads to a download or a
 * question, a verified download to extraction. Serial numbers separate the end of the current task
 * from that of an abandoned one. While a check runs over a known or pending update, the earlier
 * values wait in m_cache, to be brought back if the new attempt fails. The manual flags decide
 * whether warnings are shown, so background work stays silent.
 */
#include "TpAutoUpdate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include "DocumentsPort.h"
#include "TpAutoUpdateReleaseNoteContentHandler.h"
#include "TpFeatureManager.h"
#include "TpMacAutoUpdate.h"
#include "TpNetworkSettings.h"
#include "TpOEMConfig.h"
#include "TpUpdateFolders.h"
#include "qoAlertMessage.h"
#include "qoLocaleLanguageManager.h"
#include "qoLog.h"
#include "qoMD5.h"
#include "qoRTBFunction.h"
#include "qoResourceManager.h"
#include "qoSAXErrorHandler.h"
#include "qoSAXXMLReader.h"
#include "qoUserPreferenceTypes.h"
#include "qoWeb.h"
#include "qoXMLFileWriter.h"

namespace {

const char* const kLog = "AutoUpdate";
const wchar_t* const kProductName = L"Inkmoor";
const uint32_t kUpdateGroup = 1;

// An empty function here means the system clock. The static sits inside a function so that it
// exists by the time of the first call, whatever the order of static initialization.
std::function<qoTimeOfDay()>& clockFunction()
{
    static std::function<qoTimeOfDay()> sClock;
    return sClock;
}

// The ends of the tasks change preferences and show dialogs: only ever on
// the main thread, also in builds without assertions.
void assertMainThread()
{
    // A missing application object counts as the wrong thread too, since there is then no main
    // thread to compare with.
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread()) {
        qoLog::log(kLog, "An update step ran outside the main thread");
        std::abort();
    }
}

qoString::IString localized(const wchar_t* key)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(key));
}

// The format with each "%S" replaced by the next argument.
qoString::IString substitute(const qoString::IString& format, const qoString::IString& first,
                             const qoString::IString& second)
{
    qoString::IString text = format;
    const qoString::IString* arguments[] = {&first, &second};
    // The search goes on behind each inserted argument, so a "%S" inside an argument is left
    // alone. "version of %S %S" with "Inkmoor" and "2.1" becomes "version of Inkmoor 2.1"; with
    // fewer markers than arguments the rest are dropped.
    size_t from = 0;
    for (const qoString::IString* argument : arguments) {
        const size_t at = text.find(L"%S", from);
        if (at == qoString::IString::npos)
            break;
        text.replace(at, 2, *argument);
        from = at + argument->length();
    }
    return text;
}

// A callable for a task's finished signal that runs a function of its own.
template <class State>
class EndRelay : public qoRTB::FunctionArg<State>
{
public:
    explicit EndRelay(std::function<void(State)> fn) : m_fn(std::move(fn)) {}
    // Runs the function directly, on whichever thread makes this call. The functions handed over
    // by startDownload and startExtract therefore do no more than post.
    void call(State state) override { m_fn(state); }

private:
    std::function<void(State)> m_fn;
};

bool fileExists(const qoString::IString& path)
{
    struct stat st;
    const char* text = path.asUTF8();
    // lstat does not follow links, so a symbolic link to a file is refused just as a folder is.
    return text && lstat(text, &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

TpAutoUpdate* TpAutoUpdate::theOne()
{
    // Created on first use and held by a plain pointer, so the end of the program does not run the
    // destructor or the shutdown within it.
    static TpAutoUpdate* sTheOne = new TpMacAutoUpdate();
    return sTheOne;
}

void TpAutoUpdate::setClock(std::function<qoTimeOfDay()> clock)
{
    clockFunction() = std::move(clock);
}

qoTimeOfDay TpAutoUpdate::now()
{
    // Everything here that depends on the date asks this method, so a function given to setClock
    // moves the weekly reminder and the stored check day together.
    if (clockFunction())
        return clockFunction()();
    qoTimeOfDay time;
    time.sNow();
    return time;
}

// Splits at the dots and skips empty parts: "10.0.3" gives 10, 0, 3 and "1..2" gives 1, 2. Any
// other character fails the whole text, but the parts read before it stay in numbers: "1.2b"
// returns false and leaves 1. Text without a single number fails as well.
bool TpAutoUpdate::parseVersionNumbers(const qoString::IString& version, std::vector<int>& numbers)
{
    numbers.clear();
    const size_t length = version.length();
    size_t begin = 0;
    while (begin <= length) {
        size_t end = version.find(L'.', begin);
        if (end == qoString::IString::npos)
            end = length;
        if (end > begin) {
            long long number = 0;
            for (size_t i = begin; i < end; ++i) {
                const wchar_t c = version[i];
                if (c < L'0' || c > L'9')
                    return false;
                // Capping at every digit keeps the next multiplication within long long and the
                // result within int, so "99999999999" becomes 2147483647 instead of overflowing.
                number = std::min<long long>(number * 10 + (c - L'0'), INT32_MAX);
            }
            numbers.push_back(static_cast<int>(number));
        }
        begin = end + 1;
    }
    return !numbers.empty();
}

// Compares part by part from the left, and the first difference decides. Parts missing from base
// count as zero: 1.2.0 is not newer than 1.2, but 1.2.1 is. Against an empty base any part above
// zero is newer.
bool TpAutoUpdate::isNewer(const std::vector<int>& candidate, const std::vector<int>& base)
{
    for (size_t i = 0; i < candidate.size(); ++i) {
        if (i >= base.size()) {
            if (candidate[i] > 0)
                return true;
            continue;
        }
        if (candidate[i] != base[i])
            return candidate[i] > base[i];
    }
    return false;
}

// The defaults matter on a first run: the check day of 2012 lies more than a week back, and
// "notified" starts as true because there is no build yet to tell the user about.
TpAutoUpdate::TpAutoUpdate()
    : m_mainThread(std::make_unique<QObject>()),
      m_updateState(qoUserPreferenceInt::sCreate(L"AutoUpdateState", 0, kUpdateGroup)),
      m_notified(qoUserPreferenceBool::sCreate(L"AutoUpdateNotified", true, kUpdateGroup)),
      m_lastCheckDay(qoUserPreferenceDate::sCreate(L"AutoUpdateLastCheckDay", qoTimeOfDay(2012, 1, 1), kUpdateGroup)),
      m_newerVersion(qoUserPreferenceString::sCreate(L"AutoUpdateNewerVersion", qoString::IString(), kUpdateGroup)),
      m_newerVersionDisplay(
          qoUserPreferenceString::sCreate(L"AutoUpdateNewerVersionDisplay", qoString::IString(), kUpdateGroup)),
      m_downloadPageURL(
          qoUserPreferenceString::sCreate(L"AutoUpdateDownloadPageURL", qoString::IString(), kUpdateGroup)),
      m_downloadBuildPath(
          qoUserPreferenceString::sCreate(L"AutoUpdateDownloadBuildPath", qoString::IString(), kUpdateGroup))
{
    m_checkUpdateName = kProductName;
    const qoString::IString oem = TpOEMConfig::instance().getOEM();
    if (!oem.isEmpty()) {
        m_checkUpdateName.append(L'_');
        m_checkUpdateName.append(oem);
    }
    // When the version cannot be had or does not begin with a number, m_runningBuild stays empty,
    // and isNewerBuild then accepts any version with a part above zero.
    if (TpFeatureManager* features = TpFeatureManager::theOne())
        parseVersionNumbers(features->getProductInfo().fullVersion, m_runningBuild);
    // The stored state has to be tested first, because loadReleaseNote relies on it and on the
    // stored build path to find its file.
    checkPreferences();
    loadReleaseNote();
}

TpAutoUpdate::~TpAutoUpdate()
{
    // The tasks' callbacks hold this object, so they must have ended before its members go. Calls
    // still queued are discarded by Qt together with their receiver, m_mainThread.
    shutdown(true);
}

qoString::IString TpAutoUpdate::updatesRoot() const
{
    TpFeatureManager* features = TpFeatureManager::theOne();
    // Without a feature manager the root is empty; callers pass it on as it is to the
    // TpUpdateFolders functions.
    return features ? features->getSharedPath() : qoString::IString();
}

void TpAutoUpdate::checkPreferences()
{
    // The preference file is outside input: a state that its other values
    // do not bear out counts as nothing pending.
    int& current = *m_updateState;
    // current refers to the preference itself, so assigning to it changes the stored state.
    if (current < kNothing || current > kExtracted)
        current = kNothing;
    std::vector<int> numbers;
    // A state of kKnown passes without this test, since it claims no build on disk. The other two
    // need a build path inside the updates root and a version that is both a valid name and
    // readable as numbers.
    if ((current == kDownloaded || current == kExtracted) &&
        (!TpUpdateFolders::isInBuildFolder(updatesRoot(), *m_downloadBuildPath) ||
         !TpUpdateFolders::isValidVersion(*m_newerVersion) || !parseVersionNumbers(*m_newerVersion, numbers))) {
        qoLog::log(kLog, "The stored update state %d is not borne out by its build: nothing is pending", current);
        current = kNothing;
    }
}

bool TpAutoUpdate::isNewerBuild(const qoString::IString& version) const
{
    std::vector<int> numbers;
    // A version that cannot be read as numbers is never newer, so it can neither be announced nor
    // serve as the base of a comparison.
    return parseVersionNumbers(version, numbers) && isNewer(numbers, m_runningBuild);
}

bool TpAutoUpdate::shouldPerformAction(const qoTimeOfDay& day) const
{
    const qoTimeOfDay current = now();
    qoTimeOfDay due = day;
    due.addDays(7);
    // True once more than seven days have passed since day; exactly seven is not yet enough. A
    // clock that now stands before day also counts as due, or a date stored in the future would
    // silence the reminder until it was reached.
    return due < current || current < day;
}

// ---- start-up and checks ---------------------------------------------------

bool TpAutoUpdate::showInstallNotifictionIfNecessary()
{
    // The version test drops an update that has been installed in the meantime: its state is still
    // stored, but the running build has caught up. A build not yet announced is shown at once, an
    // announced one again after a week.
    if ((state() == kDownloaded || state() == kExtracted) && (shouldPerformAction(*m_lastCheckDay) || !*m_notified) &&
        isNewerBuild(*m_newerVersion)) {
        showInstallNotification(*m_newerVersionDisplay);
        return true;
    }
    return false;
}

void TpAutoUpdate::startCheckUpdateIfNecessary()
{
    startCheckUpdate();
}

void TpAutoUpdate::startCheckUpdate()
{
    assertMainThread();
    // This comes before anything is saved or flagged: it ends the earlier tasks, may bring cached
    // values back into the preferences, and clears m_autoCheckRunning, which is set again just
    // below.
    shutdown(false);
    if (!m_manualCheck)
        m_autoCheckRunning = true;
    // From here on the check may overwrite the preferences with a newer version, so what is
    // already known or downloaded is saved first.
    if (state() > kNothing)
        cacheUpdate();
    m_checkTask = makeCheckTask();
    m_checkEnded = false;
    m_checkTask->setManuallyCheck(m_manualCheck);
    // Serials come from one counter for all kinds of task, so a late end of an earlier check
    // cannot match this one.
    m_checkSerial = ++m_serial;
    if (m_checkTask->start().code()) {
        qoLog::log(kLog, "The update check could not start");
        // Without a task, onFinishCheckUpdate takes the check as failed.
        m_checkTask.reset();
    }
}

void TpAutoUpdate::onCheckUpdateEnded()
{
    // On the task's thread: its last act.  The serial was set before start.
    const uint64_t serial = m_checkSerial;
    // If shutdown has already zeroed m_checkSerial, serial is 0 here and post drops the call.
    post(m_checkSerial, serial, [this] { onFinishCheckUpdate(); });
}

// Queues fn for the main thread and runs it only if current still holds serial when its turn
// comes. For example, a download with serial 5 ends, but shutdown sets the member to 0 before the
// queue is served: 0 is not 5, and fn is dropped. The same holds if a new task has taken serial 6.
// A serial of 0 stands for no task and runs nothing.
void TpAutoUpdate::post(const std::atomic<uint64_t>& current, uint64_t serial, std::function<void()> fn)
{
    QMetaObject::invokeMethod(
        m_mainThread.get(),
        [&current, serial, fn = std::move(fn)] {
            if (serial != 0 && current == serial)
                fn();
        },
        Qt::QueuedConnection);
}

bool TpAutoUpdate::finishedCheck() const
{
    return m_checkTask && m_checkTask->isCompleted();
}

bool TpAutoUpdate::isCheckUpdateSuccessful() const
{
    return m_checkTask && m_checkTask->isSuccessful();
}

bool TpAutoUpdate::findUpdate() const
{
    // The result is not read while the task runs, as its thread may still be writing it.
    return m_checkTask && !m_checkTask->isRunning() && m_checkTask->findUpdate();
}

void TpAutoUpdate::setCheckUpdateStatus(int status)
{
    if (m_checkTask)
        m_checkTask->setErrorStatus(static_cast<TpThreadedTaskCheckUpdate::ErrorStatus>(status));
    // The saved values are dropped, not restored: the preferences stay as they are now.
    cancelCache();
}

void TpAutoUpdate::waitCheckUpdateFinished()
{
    if (m_checkTask && m_checkTask->isRunning())
        m_checkTask->wait();
}

void TpAutoUpdate::manuallyCheckForUpdates()
{
    assertMainThread();
    // With an automatic check under way the answer comes from what is known so far, and a download
    // already running is left undisturbed.
    if (m_autoCheckRunning) {
        if (state() == kKnown) {
            showDownloadNotification(*m_newerVersionDisplay);
        } else if (state() == kDownloaded || state() == kExtracted) {
            showInstallNotification(*m_newerVersionDisplay);
        } else {
            shutdown(false);
            // showCheckUpdateWarning is silent unless this flag is set, so it is raised just for
            // the call.
            m_manualCheck = true;
            showCheckUpdateWarning(kCheckFailed);
            m_manualCheck = false;
        }
        return;
    }
    shutdown(false);
    // The flag must be up before a check starts: startCheckUpdate hands it to the task and would
    // otherwise mark the check as automatic.
    m_manualCheck = true;
    // With nowhere to ask there is nothing to wait for: the why is said at once.
    if (TpNetworkSettings::theOne().m_updateFeedAddress.empty()) {
        showCheckUpdateWarning(kNoAddress);
        m_manualCheck = false;
        return;
    }
    tpPort<WindowsPort>().showAutoUpdateProgressDialog(*this);
    // A progress that gave up on the server abandoned the check, clearing
    // the flags; its end is still the painter's to hear.
    m_manualCheck = true;
    onFinishCheckUpdate();
}

void TpAutoUpdate::clearFlags()
{
    m_manualCheck = m_autoCheckRunning = m_manualDownload = false;
}

// Turns the result of a check into the next step: a warning, the build already downloaded, a newer
// version to fetch, or "up to date". It serves both the queued end of a task and
// manuallyCheckForUpdates, which calls it directly.
void TpAutoUpdate::onFinishCheckUpdate()
{
    assertMainThread();
    // The end is posted from the task's own thread, which may still be winding down when this
    // runs.
    if (m_checkTask && m_checkTask->isRunning())
        m_checkTask->wait();
    m_checkEnded = true;
    TpThreadedTaskCheckUpdate* task = m_checkTask.get();
    // A check that did not run, or a feed that did not read, is a failed
    // check: "up to date" is said only after a feed was read.
    if (!task || task->isTimeOut() || (task->isSuccessful() && !task->feedWasRead())) {
        showCheckUpdateWarning(kCheckFailed);
        if (!task)
            cancelCache();
        clearFlags();
        return;
    }
    const TpThreadedTaskCheckUpdate::VersionInfo* entry = nullptr;
    // The check day moves only when the feed offers an update, so it dates the last find, not the
    // last check. showInstallNotifictionIfNecessary counts its week from it.
    if (task->isSuccessful() && task->findUpdate()) {
        *m_lastCheckDay = now();
        entry = task->findVersion(getCheckUpdateName());
    }
    if (entry) {
        const bool pending = state() == kDownloaded || state() == kExtracted;
        // An offer must beat the pending build if that is newer than the running one. Running 2.0
        // with 2.2 downloaded, an offer of 2.1 is passed over and 2.3 is taken.
        std::vector<int> base = m_runningBuild;
        if (pending && isNewerBuild(*m_newerVersion))
            parseVersionNumbers(*m_newerVersion, base);
        // The offered build is already on disk, so it is kept and not fetched again; just its
        // notes are renewed from the feed.
        if (pending && entry->value == *m_newerVersion && isNewerBuild(*m_newerVersion)) {
            cancelCache();
            m_releaseNotes = entry->releaseNotes;
            if (m_manualCheck)
                showInstallNotification(entry->display);
            clearFlags();
            return;
        }
        std::vector<int> offered;
        // The version becomes the name of a folder in createNewBuildLocation, so it must be valid
        // as a name as well as newer.
        if (TpUpdateFolders::isValidVersion(entry->value) && parseVersionNumbers(entry->value, offered) &&
            isNewer(offered, base)) {
            *m_updateState = kKnown;
            *m_newerVersion = entry->value;
            *m_newerVersionDisplay = entry->display;
            *m_downloadPageURL = entry->downloadPageURL;
            // Hash and notes are plain members, not preferences. The hash is needed until
            // validDownload has compared it with the file.
            m_fileHash = entry->fileHash;
            m_releaseNotes = entry->releaseNotes;
            // A manual check asks first, an automatic one downloads straight away. The flags stay
            // set on this path, because the ends of download and extraction read them before
            // clearing them.
            if (m_manualCheck)
                showDownloadNotification(entry->display);
            else
                startDownload();
            return;
        }
    }
    // A cancelled check ends without a message.
    if (!task->isCancelled() && task->isSuccessful())
        showCheckUpdateWarning(kUpToDate);
    else if (!task->isCancelled())
        showCheckUpdateWarning(kCheckFailed);
    cancelCache();
    clearFlags();
}

void TpAutoUpdate::abandonManualCheck()
{
    recollectCache();
    clearFlags();
}

void TpAutoUpdate::resetWasNotified()
{
    *m_notified = false;
}

// ---- the cache -------------------------------------------------------------

void TpAutoUpdate::cacheUpdate()
{
    // A copy already held is kept, so repeated calls cannot replace the saved values with those of
    // an unfinished attempt.
    if (m_cache.valid)
        return;
    m_cache.notified = *m_notified;
    m_cache.lastCheckDay = *m_lastCheckDay;
    m_cache.newerVersion = *m_newerVersion;
    m_cache.newerVersionDisplay = *m_newerVersionDisplay;
    m_cache.downloadPageURL = *m_downloadPageURL;
    m_cache.state = *m_updateState;
    m_cache.downloadBuildPath = *m_downloadBuildPath;
    // The notes are not part of the copy: recollectCache reads them again from the file beside the
    // build.
    m_releaseNotes.clear();
    m_cache.valid = true;
}

void TpAutoUpdate::recollectCache()
{
    if (!m_cache.valid)
        return;
    *m_notified = m_cache.notified;
    *m_lastCheckDay = m_cache.lastCheckDay;
    *m_newerVersion = m_cache.newerVersion;
    *m_newerVersionDisplay = m_cache.newerVersionDisplay;
    *m_downloadPageURL = m_cache.downloadPageURL;
    *m_updateState = m_cache.state;
    *m_downloadBuildPath = m_cache.downloadBuildPath;
    m_cache.valid = false;
    // Has to follow the assignments above, since the file is found through the restored state and
    // build path.
    loadReleaseNote();
}

void TpAutoUpdate::cancelCache()
{
    m_cache.valid = false;
}

// Called once a new build has been verified: the build it replaces is then no longer needed, and
// its folder is removed from disk.
void TpAutoUpdate::clearCache()
{
    if (!m_cache.valid)
        return;
    m_cache.valid = false;
    m_cache.state = kNothing;
    const qoString::IString folder = TpUpdateFolders::folderOf(m_cache.downloadBuildPath);
    // If the same version was downloaded again, old and new build share one folder, and removing
    // it would delete the file just verified.
    if (!m_cache.downloadBuildPath.isEmpty() && !(folder == TpUpdateFolders::folderOf(m_downloadPath)))
        TpUpdateFolders::removeBuildFolder(updatesRoot(), folder);
}

// ---- download --------------------------------------------------------------

qoString::IString TpAutoUpdate::createNewBuildLocation()
{
    const qoString::IString root = updatesRoot();
    const qoString::IString folder = TpUpdateFolders::buildFolder(root, *m_newerVersion);
    if (folder.isEmpty()) {
        qoLog::log(kLog, "The version \"%s\" is no folder name: nothing is downloaded", m_newerVersion->asUTF8());
        return qoString::IString();
    }
    // The order matters: the root must exist, and an old folder of the same version must be gone,
    // because mkdir fails on an existing one. The download thus begins in an empty folder. An
    // empty return value means failure.
    if (!TpUpdateFolders::makeFolders(root) || !TpUpdateFolders::removeBuildFolder(root, folder) ||
        mkdir(folder.asUTF8(), 0755) != 0)
        return qoString::IString();
    return folder;
}

qoString::IString TpAutoUpdate::createNewBuildName()
{
    const qoString::IString name = TpUpdateFolders::packageNameFromAddress(*m_downloadPageURL);
    if (name.isEmpty())
        qoLog::log(kLog, "The download address names no package file: nothing is downloaded");
    return name;
}

void TpAutoUpdate::startDownload()
{
    // Needs a known version and no download in progress, so a second call while one runs does
    // nothing.
    if (state() != kKnown || m_downloadTask)
        return;
    // Taken before anything can fail, so that each failure below can be posted under a serial that
    // is still current.
    m_downloadSerial = ++m_serial;
    const qoString::IString name = createNewBuildName();
    // The name is settled first, so an address without a package name leaves the disk untouched.
    const qoString::IString folder = name.isEmpty() ? qoString::IString() : createNewBuildLocation();
    // Cleared so that a failure before the new path is set does not make clearDownload remove the
    // folder of an earlier download.
    m_downloadPath = qoString::IString();
    if (!folder.isEmpty()) {
        m_downloadPath = folder;
        m_downloadPath.append(L'/');
        m_downloadPath.append(name);
    }
    if (m_downloadPath.isEmpty()) {
        // Fails as any failed download does, once the dialogs are up.
        post(m_downloadSerial, m_downloadSerial.load(),
             [this] { onFinishDownload(TpThreadedTaskDownloadUpdate::kFailed); });
        return;
    }
    m_downloadTask = makeDownloadTask(*m_downloadPageURL, folder, name);
    // The callback keeps its own copy, since the member may be zeroed or belong to another
    // download by the time the task ends.
    const uint64_t serial = m_downloadSerial;
    m_downloadTask->m_finished.addCallback(
        new EndRelay<TpThreadedTaskDownloadUpdate::DownloadState>([this, serial](auto ended) {
            post(m_downloadSerial, serial, [this, ended] { onFinishDownload(ended); });
        }),
        m_signalClient);
    if (m_downloadTask->start().code()) {
        m_downloadTask.reset();
        // Posted and not called, so the failure arrives from the queue like that of a task that
        // did start.
        post(m_downloadSerial, serial, [this] { onFinishDownload(TpThreadedTaskDownloadUpdate::kFailed); });
    }
}

void TpAutoUpdate::onManualDownload()
{
    if (state() == kDownloaded || state() == kExtracted) {
        showInstallNotification(*m_newerVersionDisplay);
        return;
    }
    // Raised before the download, so that its end closes the progress dialog and reports to the
    // user. A download already running in the background is taken over in the same way.
    m_manualDownload = true;
    if (state() == kKnown && !m_downloadTask)
        startDownload();
    tpPort<WindowsPort>().showAutoUpdateDownloadProgressDialog(*this);
}

void TpAutoUpdate::cancelDownload()
{
    if (m_downloadTask)
        m_downloadTask->cancel(false);
    // onFinishDownload gives no warning for an end of kCancelled, so the user hears of the
    // cancellation here.
    showDownloadWarning(*m_downloadPageURL);
}

// Compares the MD5 of the downloaded file with the hash from the feed, as 32 lowercase hex digits.
// A file that cannot be opened fails, and so does a feed entry without a hash.
bool TpAutoUpdate::validDownload() const
{
    FILE* file = std::fopen(m_downloadPath.asUTF8(), "rb");
    if (!file) {
        std::printf("%s can't be opened.\n", m_downloadPath.asUTF8());
        return false;
    }
    MD5_CTX context;
    MD5Init(&context);
    unsigned char buffer[1024];
    size_t read;
    // A read error ends the loop just as the end of the file does; the digest then covers what was
    // read so far.
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        MD5Update(&context, buffer, static_cast<unsigned int>(read));
    std::fclose(file);
    unsigned char digest[16];
    MD5Final(&context, digest);
    char text[33];
    // Each byte gives two digits, with a leading zero where needed: 10 becomes "0a". The
    // terminator written after each pair is overwritten by the next, and the last one fills the
    // 33rd place.
    for (int i = 0; i < 16; ++i)
        std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
    return !m_fileHash.isEmpty() && m_fileHash == qoString::IString(text, qoString::UTF8);
}

void TpAutoUpdate::clearDownload()
{
    if (!m_downloadPath.isEmpty())
        TpUpdateFolders::removeBuildFolder(updatesRoot(), TpUpdateFolders::folderOf(m_downloadPath));
}

// On success the new build becomes the pending one and extraction follows. Otherwise its folder is
// removed and the cached update, if there is one, comes back; without one the state stays kKnown,
// so onManualDownload can try again.
void TpAutoUpdate::onFinishDownload(TpThreadedTaskDownloadUpdate::DownloadState ended)
{
    assertMainThread();
    if (m_downloadTask) {
        m_downloadTask->wait();
        // startDownload refuses to run while this pointer is set.
        m_downloadTask.reset();
    }
    m_downloadSerial = 0;
    if (ended == TpThreadedTaskDownloadUpdate::kFinished && validDownload()) {
        clearCache();
        *m_notified = false;
        *m_updateState = kDownloaded;
        *m_downloadBuildPath = m_downloadPath;
        // Has to follow the new state and build path, as it tests the one and derives its file
        // name from the other.
        writeReleaseNote();
        // The manual flags are left set here for onFinishExtract, which closes the progress
        // dialog.
        startExtract();
        return;
    }
    if (state() > kNothing)
        clearDownload();
    // The manual download offered by the warning is of the build that failed,
    // not of the one the cache brings back.
    const qoString::IString page = *m_downloadPageURL;
    recollectCache();
    if (ended != TpThreadedTaskDownloadUpdate::kCancelled && (m_manualCheck || m_manualDownload)) {
        tpPort<WindowsPort>().closeAutoUpdateDownloadProgressDialog();
        showDownloadWarning(page);
    }
    clearFlags();
}

// ---- the release-note file -------------------------------------------------

qoString::IString TpAutoUpdate::releaseNotePath() const
{
    const qoString::IString folder = TpUpdateFolders::folderOf(*m_downloadBuildPath);
    if (folder.isEmpty())
        return qoString::IString();
    // The notes lie in the build's own folder, so they go when that folder is removed.
    qoString::IString path = folder;
    path.append(L"/ReleaseNote.xml");
    return path;
}

bool TpAutoUpdate::writeReleaseNote()
{
    if (state() != kDownloaded && state() != kExtracted)
        return false;
    const qoString::IString path = releaseNotePath();
    if (path.isEmpty())
        return false;
    // unlink removes a link itself and not its target, so the new file is not written through a
    // link left at this path.
    unlink(path.asUTF8());
    qoXML::XMLFileWriter writer;
    if (!writer.open(path))
        return false;
    writer.beginDocument();
    writer.beginElement(qoString::IString(L"ReleaseNote"));
    // Each language is one attribute of the single element, with its code, such as "en", as the
    // attribute's name.
    for (auto it = m_releaseNotes.begin(); it != m_releaseNotes.end(); ++it)
        writer.addAttribute(it.key(), it.value());
    writer.endElement();
    writer.endDocument();
    return writer.close();
}

// Reads the file of writeReleaseNote back into m_releaseNotes. A missing file or a failed parse is
// no error: the notes stay as they were, and getReleaseNote has a text to fall back on.
void TpAutoUpdate::loadReleaseNote()
{
    if (state() != kDownloaded && state() != kExtracted)
        return;
    const qoString::IString path = releaseNotePath();
    if (!fileExists(path))
        return;
    std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    if (!reader)
        return;
    TpAutoUpdateReleaseNoteContentHandler handler;
    qoXML::SAXErrorHandler errors(nullptr);
    reader->contentHandler = &handler;
    reader->errorHandler = &errors;
    if (reader->parseURL(path))
        handler.getReleaseNote(m_releaseNotes);
}

// Tries the preferred language, then English, then a fixed sentence, so the dialogs have something
// to show even when no notes were loaded.
qoString::IString TpAutoUpdate::getReleaseNote() const
{
    if (qoLocaleLanguageManager* languages = qoLocaleLanguageManager::instance()) {
        auto found = m_releaseNotes.find(languages->getPreferredLanguageCode());
        if (found != m_releaseNotes.end())
            return found.value();
    }
    auto english = m_releaseNotes.find(qoString::IString(L"en"));
    if (english != m_releaseNotes.end())
        return english.value();
    return qoResourceManager::makeMeTheOne()->localizedStringWithDefaultValue(
        qoString::IString(L"@A new update is available!"), qoString::IString(L"A new update is available!"));
}

// ---- extraction ------------------------------------------------------------

void TpAutoUpdate::startExtract()
{
    if (m_extractTask)
        return;
    m_extractTask = makeExtractTask(*m_downloadBuildPath);
    // Set before the callback is added and the task started, so an end reported at once already
    // finds its serial current.
    m_extractSerial = ++m_serial;
    const uint64_t serial = m_extractSerial;
    m_extractTask->m_finished.addCallback(
        new EndRelay<TpThreadedTaskExtract::ExtractState>([this, serial](auto ended) {
            post(m_extractSerial, serial, [this, ended] { onFinishExtract(ended); });
        }),
        m_signalClient);
    if (m_extractTask->start().code()) {
        m_extractTask.reset();
        post(m_extractSerial, serial, [this] { onFinishExtract(TpThreadedTaskExtract::kFailed); });
    }
}

void TpAutoUpdate::onFinishExtract(TpThreadedTaskExtract::ExtractState ended)
{
    assertMainThread();
    if (m_extractTask) {
        m_extractTask->wait();
        m_extractTask.reset();
    }
    m_extractSerial = 0;
    // A failure leaves the state at kDownloaded, so startInstall can try again through extractNow.
    if (ended == TpThreadedTaskExtract::kSucceeded) {
        *m_updateState = kExtracted;
        if (m_manualCheck || m_manualDownload) {
            tpPort<WindowsPort>().closeAutoUpdateDownloadProgressDialog();
            showInstallNotification(*m_newerVersionDisplay);
            m_manualDownload = false;
        }
    } else {
        if (m_manualCheck || m_manualDownload)
            tpPort<WindowsPort>().closeAutoUpdateDownloadProgressDialog();
        // Silent for a background extraction, because neither manual flag is set then.
        showDownloadWarning(*m_downloadPageURL);
    }
    clearFlags();
}

// Unpacks the build while the caller waits, for startInstall, which cannot go on without the
// result.
bool TpAutoUpdate::extractNow()
{
    // Ends a running extraction first; its queued end is dropped.
    if (m_extractTask) {
        m_extractTask->wait();
        m_extractTask.reset();
    }
    // With the serial at 0, the end that the earlier extraction may have queued no longer matches.
    m_extractSerial = 0;
    std::unique_ptr<TpThreadedTaskExtract> task = makeExtractTask(*m_downloadBuildPath);
    // Starts as failed, so a task that ends without reporting counts as a failure. The shared
    // pointer keeps the value alive for as long as the callback exists.
    auto ended = std::make_shared<int>(TpThreadedTaskExtract::kFailed);
    task->m_finished.addCallback(
        new EndRelay<TpThreadedTaskExtract::ExtractState>([ended](auto state) { *ended = state; }), m_signalClient);
    if (task->start().code())
        return false;
    // The result may be read only after this, since the callback writes it while the task runs.
    task->wait();
    if (*ended != TpThreadedTaskExtract::kSucceeded)
        return false;
    *m_updateState = kExtracted;
    return true;
}

// ---- installation ----------------------------------------------------------

bool TpAutoUpdate::isInstallerAvailable() const
{
    // False makes startInstall open the download page and leave the windows open.
    return false;
}

bool TpAutoUpdate::launchInstaller(const qoString::IString&)
{
    return false;
}

qoString::IString TpAutoUpdate::findInstaller(const qoString::IString&) const
{
    // An empty path stops startInstall before it asks isInstallerAvailable, so the three answers
    // given here together install nothing.
    return qoString::IString();
}

// Returns true only when the installer was launched and the window told to close; every other way
// out goes through cancelInstall and leaves the stored update in place for another attempt.
bool TpAutoUpdate::startInstall()
{
    assertMainThread();
    m_willInstall = true;
    if (state() != kDownloaded && state() != kExtracted) {
        cancelInstall();
        return false;
    }
    // Everything is checked before any window is asked to close.
    if (!fileExists(*m_downloadBuildPath) || !TpUpdateFolders::isInBuildFolder(updatesRoot(), *m_downloadBuildPath)) {
        qoLog::log(kLog, "The downloaded update is missing: nothing is installed");
        cancelInstall();
        return false;
    }
    // A build in the state kExtracted skips this step.
    if (state() == kDownloaded && !extractNow()) {
        qoLog::log(kLog, "The downloaded update could not be unpacked: nothing is installed");
        cancelInstall();
        return false;
    }
    const qoString::IString installer = findInstaller(TpUpdateFolders::folderOf(*m_downloadBuildPath));
    if (installer.isEmpty()) {
        qoLog::log(kLog, "The unpacked update holds no installer: nothing is installed");
        cancelInstall();
        return false;
    }
    if (!isInstallerAvailable()) {
        qoLog::log(kLog, "Installing an update is not available on this platform: the download page is opened");
        qoWeb::sCreate(*m_downloadPageURL)->open();
        cancelInstall();
        return false;
    }
    // A false answer ends the installation before anything has been launched.
    if (!tpPort<DocumentsPort>().onWindowClose(true)) {
        cancelInstall();
        return false;
    }
    // Launched before the window closes, so that a failed launch leaves the application open.
    if (!launchInstaller(TpUpdateFolders::folderOf(*m_downloadBuildPath))) {
        cancelInstall();
        return false;
    }
    tpPort<DocumentsPort>().closeWindow();
    return true;
}

// ---- shutdown --------------------------------------------------------------

void TpAutoUpdate::shutdown(bool quiet)
{
    // All tasks are told to stop before any is waited for, so they wind down side by side and not
    // one after another.
    if (m_checkTask)
        m_checkTask->cancel();
    if (m_downloadTask)
        m_downloadTask->cancel(quiet);
    if (m_extractTask)
        m_extractTask->cancel();
    // Zeroed before the waiting, so an end that a task posts while it winds down is dropped.
    m_checkSerial = m_downloadSerial = m_extractSerial = 0;
    for (qoThread::Thread* task : {static_cast<qoThread::Thread*>(m_checkTask.get()),
                                   static_cast<qoThread::Thread*>(m_downloadTask.get()),
                                   static_cast<qoThread::Thread*>(m_extractTask.get())})
        if (task && task->isRunning())
            task->wait();
    m_checkTask.reset();
    m_downloadTask.reset();
    m_extractTask.reset();
    if (m_autoCheckRunning) {
        // If an automatic check had 2.1 downloaded and was fetching 2.2, the state is kKnown here,
        // and the cache brings 2.1 back. From kDownloaded on, the preferences already describe a
        // complete build, and the saved copy is dropped.
        if (state() < kDownloaded)
            recollectCache();
        else
            cancelCache();
        m_autoCheckRunning = false;
    }
}

// ---- messages and notifications -------------------------------------------

void TpAutoUpdate::showCheckUpdateWarning(Message message)
{
    if (!m_manualCheck)
        return;
    const wchar_t* text = message == kUpToDate    ? L"You are currently running the newest version of Inkmoor!"
                          : message == kNoAddress ? L"No update address is configured."
                                                  : L"Can't connect to the update server currently. Please try again later.";
    qoAlertMessage::showMessageDialog(
        localized(message == kUpToDate ? L"You are up to date!" : L"Failed to check updates!"), localized(text),
        qoAlertMessage::kInformation, qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
}

void TpAutoUpdate::showDownloadWarning(const qoString::IString& page)
{
    if (!m_manualCheck && !m_manualDownload)
        return;
    // The dialog offers the page passed in by the caller, which after a failed download may differ
    // from the one now in the preferences.
    const qoAlertMessage::Button pressed = qoAlertMessage::showMessageDialog(
        localized(L"Failed to download updates!"),
        localized(L"Can't download the update server currently. Please try again later."),
        qoAlertMessage::kInformation, qoAlertMessage::kManuallyDownloadClose, qoAlertMessage::kManuallyDownload,
        qoString::IString());
    if (pressed == qoAlertMessage::kManuallyDownload)
        qoWeb::sCreate(page)->open();
}

void TpAutoUpdate::showDownloadNotification(const qoString::IString& display)
{
    *m_notified = true;
    const qoString::IString message =
        substitute(localized(L"A newer version of %S %S is available. Do you want to download it now?"),
                   qoString::IString(kProductName), display);
    tpPort<WindowsPort>().showAutoUpdateDownloadNotifyDialog(*this, message, getReleaseNote());
}

// Marking the build as notified before the dialog keeps showInstallNotifictionIfNecessary from
// announcing it again until the week has passed.
void TpAutoUpdate::showInstallNotification(const qoString::IString& display)
{
    *m_notified = true;
    const qoString::IString message =
        substitute(localized(L"A newer version of %S %S is available. Do you want to install it now?"),
                   qoString::IString(kProductName), display);
    tpPort<WindowsPort>().showAutoUpdateInstallNotifyDialog(*this, message, getReleaseNote());
}

// ---- the platform's parts of the portable manager --------------------------

std::unique_ptr<TpThreadedTaskCheckUpdate> TpAutoUpdate::makeCheckTask()
{
    return std::make_unique<TpThreadedTaskCheckUpdate>(*this);
}

std::unique_ptr<TpThreadedTaskDownloadUpdate> TpAutoUpdate::makeDownloadTask(const qoString::IString& url,
                                                                             const qoString::IString& folder,
                                                                             const qoString::IString& name)
{
    // The task gets the same folder and name that startDownload joins into m_downloadPath. The
    // file must be saved exactly there, because validDownload opens that path.
    return std::make_unique<TpThreadedTaskDownloadUpdate>(url, folder, name);
}

std::unique_ptr<TpThreadedTaskExtract> TpAutoUpdate::makeExtractTask(const qoString::IString& source)
{
    // source is the downloaded package. startInstall later looks for the installer in that
    // package's folder, so the unpacked files have to end up there.
    return std::make_unique<TpThreadedTaskExtract>(source, qoString::IString());
}
