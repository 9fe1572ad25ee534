#include "TpNotificationInfo.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "TpNotificationCheckNewController.h"
#include "TpNotificationInfoClientBase.h"
#include "TpUpdateFolders.h"
#include "qoFileMoveNoReplace.h"
#include "qoFilename.h"
#include "qoLog.h"
#include "qoMutex.h"
#include "qoRTBFunction.h"
#include "qoThread.h"
#include "qoUserPreferenceTypes.h"
#include "qoZIPFile.h"

namespace {

const char* const kLog = "Notification";

std::mutex& clockGuard()
{
    static std::mutex* const guard = new std::mutex;
    return *guard;
}

TpNotificationInfo::Clock& clockSlot()
{
    static TpNotificationInfo::Clock* const clock = new TpNotificationInfo::Clock;
    return *clock;
}

qoTimeOfDay now()
{
    std::lock_guard<std::mutex> lock(clockGuard());
    if (clockSlot())
        return clockSlot()();
    qoTimeOfDay time;
    time.sNow();
    return time;
}

// Holds the lent mutex, when there is one, for a scope.
class Guard
{
public:
    explicit Guard(qoThread::Mutex* mutex) : m_mutex(mutex)
    {
        if (m_mutex)
            m_mutex->lock();
    }
    ~Guard()
    {
        if (m_mutex)
            m_mutex->unlock();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    qoThread::Mutex* m_mutex;
};

bool isLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The digits of text as a number; false for anything else or nothing.
bool readNumber(const std::wstring& text, int& number)
{
    if (text.empty() || text.size() > 9)
        return false;
    number = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        number = number * 10 + (c - L'0');
    }
    return true;
}

} // namespace

TpNotificationInfo::TpNotificationInfo(TpNotificationInfoClientBase* client, const qoString::IString& idKey,
                                       const qoString::IString& lastIdKey,
                                       const qoString::IString& lastUpdateTimeKey, const qoString::IString& typeKey,
                                       const qoString::IString& beginTimeKey, const qoString::IString& endTimeKey,
                                       const qoString::IString& updateTimeKey, const qoString::IString& linkKey,
                                       const qoString::IString& titleKey, const qoString::IString& emptyText)
    : m_id(qoUserPreferenceInt::sCreate(idKey, -1, 1)),
      m_lastId(qoUserPreferenceInt::sCreate(lastIdKey, -1, 1)),
      m_lastUpdateTime(qoUserPreferenceString::sCreate(lastUpdateTimeKey, emptyText, 1)),
      m_type(qoUserPreferenceString::sCreate(typeKey, emptyText, 1)),
      m_beginTime(qoUserPreferenceString::sCreate(beginTimeKey, emptyText, 1)),
      m_endTime(qoUserPreferenceString::sCreate(endTimeKey, emptyText, 1)),
      m_updateTime(qoUserPreferenceString::sCreate(updateTimeKey, emptyText, 1)),
      m_link(qoUserPreferenceString::sCreate(linkKey, emptyText, 1)),
      m_title(qoUserPreferenceString::sCreate(titleKey, emptyText, 1)),
      m_emptyText(emptyText),
      m_client(client)
{
    qoPersistentData::registerResetHandler(this);
}

TpNotificationInfo::~TpNotificationInfo()
{
    stopCheck();
    m_checkController.reset();
    m_checkThread.reset();
    m_contentHandler.reset();
    qoPersistentData::revokeResetHandler(this);
}

void TpNotificationInfo::setClock(Clock clock)
{
    std::lock_guard<std::mutex> lock(clockGuard());
    clockSlot() = std::move(clock);
}

void TpNotificationInfo::checkNew()
{
    if (m_abort || m_busy.exchange(true))
        return;
    if (*m_id >= 0) {
        *m_lastId = *m_id;
        *m_lastUpdateTime = *m_updateTime;
    }
    // The thread has ended its work (the record is not busy); the join
    // only collects it.
    if (m_checkThread)
        m_checkThread->wait();
    else
        m_checkThread = std::make_unique<qoThread::Thread>(&TpNotificationInfo::threadProc_checkNew, this);
    if (m_checkThread->start().code())
        m_busy = false;
}

void TpNotificationInfo::stopCheck()
{
    m_abort = true;
    if (m_checkThread && m_checkThread->isRunning())
        m_checkThread->wait();
}

void TpNotificationInfo::threadProc_checkNew(void* info)
{
    static_cast<TpNotificationInfo*>(info)->doCheckNew();
}

void TpNotificationInfo::doCheckNew()
{
    m_downloadStarted = false;
    if (!m_checkController) {
        m_contentHandler = std::make_unique<TpNotificationContentHandler>();
        m_checkController = m_client->generateCheckNewController(m_contentHandler.get());
        if (m_checkController) {
            m_checkController->setCancelFlag(&m_abort);
            m_checkController->m_checkFinished.addCallback(
                new qoRTB::FunctionVoidMember<TpNotificationInfo>(this, &TpNotificationInfo::downloadNotification),
                m_signalClient);
        }
    }
    if (m_checkController && !m_abort)
        m_checkController->doCheck();
    if (!m_downloadStarted)
        m_busy = false;
}

void TpNotificationInfo::downloadNotification()
{
    const TpNotificationContentHandler& answer = *m_contentHandler;
    if (!answer.isContentValid()) {
        reset(*m_id);
        return;
    }
    if (answer.m_id == *m_lastId && answer.m_updateTime == *m_lastUpdateTime)
        return;
    m_downloadAnswer = answer;
    m_downloadStarted = m_client->downloadNotification(this, answer.m_zipUrl, answer.m_id) != 0;
}

void TpNotificationInfo::downloadEnded()
{
    m_busy = false;
}

void TpNotificationInfo::updateInfo(int)
{
    const TpNotificationContentHandler& answer = m_downloadAnswer;
    if (answer.m_id == *m_lastId && answer.m_updateTime == *m_lastUpdateTime)
        return;
    Guard lock(m_mutex);
    if (!unpack(answer.m_id))
        return;
    *m_type = answer.m_type;
    *m_beginTime = answer.m_beginTime;
    *m_endTime = answer.m_endTime;
    *m_updateTime = answer.m_updateTime;
    *m_link = m_client->htmlLocalLink(this, answer.m_id, answer.m_zipUrl);
    *m_title = answer.m_summary;
    *m_id = answer.m_id;
    m_client->onNotificationUpdated(this, answer.m_id);
}

bool TpNotificationInfo::unpack(int id)
{
    const qoString::IString archive = m_client->downloadedFilename(this, id);
    const qoString::IString folder = m_client->extractedPath(this, id);
    const qoString::IString parent = TpUpdateFolders::folderOf(folder);
    if (archive.isEmpty() || folder.isEmpty() || parent.isEmpty())
        return false;
    const char* parentText = parent.asUTF8();
    std::string staging = std::string(parentText ? parentText : "") + "/.unpack-XXXXXX";
    if (!mkdtemp(&staging[0])) {
        qoLog::log(kLog, "Couldn't make a staging folder in %s", parentText);
        return false;
    }
    const qoString::IString stagingPath(staging.c_str(), qoString::UTF8);
    std::unique_ptr<qoZIPFile> zip = qoZIPFile::createInstance(archive);
    qoZIPFile::Limits limits;
    limits.maxEntries = kMaxEntries;
    limits.maxTotalBytes = kMaxUnpackedBytes;
    zip->setLimits(limits);
    bool ok = zip->extractFilesTo(stagingPath);
    zip.reset();
    if (!ok)
        qoLog::log(kLog, "Couldn't unpack %s", archive.asUTF8());
    // The pages of an earlier download of the same id give way to the new
    // ones only once these are all there.
    if (ok && !TpUpdateFolders::removeTreeNoFollow(folder))
        ok = false;
    if (ok && qoOS::moveFileNoReplace(qoOS::Filename(stagingPath), qoOS::Filename(folder)).code())
        ok = false;
    if (!ok)
        TpUpdateFolders::removeTreeNoFollow(stagingPath);
    return ok;
}

qoString::IString TpNotificationInfo::getLink() const
{
    Guard lock(m_mutex);
    return *m_link;
}

void TpNotificationInfo::reset(int id)
{
    if (id != *m_id)
        return;
    Guard lock(m_mutex);
    *m_id = -1;
    *m_lastId = -1;
    *m_lastUpdateTime = m_emptyText;
    *m_type = m_emptyText;
    *m_beginTime = m_emptyText;
    *m_endTime = m_emptyText;
    *m_updateTime = m_emptyText;
    *m_link = m_emptyText;
    *m_title = m_emptyText;
}

bool TpNotificationInfo::isValid() const
{
    Guard lock(m_mutex);
    if (*m_id < 0)
        return false;
    qoTimeOfDay begin, end;
    if (!getTimeFromString(*m_beginTime, begin) || !getTimeFromString(*m_endTime, end))
        return false;
    const qoTimeOfDay current = now();
    return !(current > end) && !(current < begin);
}

bool TpNotificationInfo::getTimeFromString(const qoString::IString& text, qoTimeOfDay& time)
{
    const std::wstring whole = text.asWChar() ? text.asWChar() : L"";
    const wchar_t separators[] = {L'-', L'-', L' ', L':', L':'};
    int parts[6];
    size_t from = 0;
    for (int i = 0; i < 6; ++i) {
        const size_t to = i < 5 ? whole.find(separators[i], from) : whole.size();
        if (to == std::wstring::npos || !readNumber(whole.substr(from, to - from), parts[i]))
            return false;
        from = to + 1;
    }
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = parts[0], month = parts[1], day = parts[2];
    if (year < 1900 || month < 1 || month > 12 || day < 1 ||
        day > kDays[month - 1] + (month == 2 && isLeap(year) ? 1 : 0) || parts[3] > 23 || parts[4] > 59 ||
        parts[5] > 59)
        return false;
    time = qoTimeOfDay(year, month, day, parts[3], parts[4], parts[5]);
    return true;
}
