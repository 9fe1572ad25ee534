// The analytics client against the loopback server: batches of one kind and
// at most 50, the stop marker, the request objects as the service decodes
// them, failed transfers, the cases without an address, a batch that cannot
// be encoded, and the abort of a transfer that never ends.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <mutex>

#include <gtest/gtest.h>

#include "AnalyticsCapture.h"
#include "ShellTestSupport.h"
#include "TpLoopbackGuard.h"
#include "TpNetworkTest.h"
#include "qoAnalytics.h"
#include "qoHTTPConnection.h"
#include "qoMacAnalytics.h"

namespace {

using qoAnalytics::Properties;

// 32 lower-case hexadecimal digits, the form a project token must have;
// WithoutAnAddressNothingIsSent breaks it in several ways.
const char* const kToken = "0123456789abcdef0123456789abcdef";
// Long enough that a transfer which ends shows an abort, not a time-out.
constexpr std::chrono::minutes kLongGrace{1};

// A property set with one string in it, which tests pass as it is or extend with further keys.
Properties stringProperty(const wchar_t* key, const char* utf8)
{
    Properties properties;
    properties[key] = new qoJSONString(qoString::CString(utf8));
    return properties;
}

// Gives each test a client and a connection of its own, with both analytics endpoints of the
// loopback server answering. The client sends from a sender of its own, so a test must either wait
// for requests or end the sender before it looks at what the server got.
class AnalyticsClient : public TpNetworkTest
{
protected:
    void SetUp() override
    {
        TpNetworkTest::SetUp();
        // The address and the routes are in place before init, so whatever the client sends finds
        // an endpoint that answers.
        settings().m_analyticsBaseAddress = m_server.url("");
        routeAnalytics(m_server);
        m_connection = qoHTTPConnection::sCreate();
        m_client = std::make_unique<qoAnalytics::MacAnalytics>();
        m_client->init(qoString::IString(kToken, qoString::UTF8), m_connection.get());
    }

    void TearDown() override
    {
        // The client was given a bare pointer to the connection, so it has to go first.
        m_client.reset();
        m_connection.reset();
        TpNetworkTest::TearDown();
    }

    // Holds the sender inside the transfer of a first event until the test
    // releases the route, so that what is queued meanwhile waits in the queue.
    void holdTheSender()
    {
        TpLoopbackServer::Response held = TpLoopbackServer::page(200, "text/plain", "1");
        held.held = true;
        m_server.route("/track/", held);
        m_client->track(L"held");
        // The wait matters: until the server has this request, events queued next could still join
        // its batch and change the batch sizes the tests expect.
        ASSERT_TRUE(m_server.waitForRequests(1));
    }

    // Everything queued goes out, and the sender ends.
    std::vector<SentBatch> sendAll()
    {
        // The server's record is read only after the sender has ended; read earlier, it could lack
        // batches still on their way.
        m_client->endSender(kLongGrace);
        return sentBatches(m_server);
    }

    std::unique_ptr<qoHTTPConnection> m_connection;
    std::unique_ptr<qoAnalytics::MacAnalytics> m_client;
};

// Gives 0 for a batch whose text did not parse, since only an array fills items.
size_t objectsIn(const SentBatch& batch)
{
    return batch.requests.items.size();
}

// The sender is held while 120 events pile up, so the batch sizes depend on the limit alone and
// not on how fast the sender runs.
TEST_F(AnalyticsClient, BatchesHoldUpTo50RequestsOfOneKind)
{
    holdTheSender();
    // Events as large as the application's.
    m_client->identify(L"0a1b2c3d-4e5f6a7b-8c9d0e1f-2a3b4c5d");
    Properties super = stringProperty(L"Platform", "Linux");
    super[L"Data Collection"] = new qoJSONString("TRUE");
    super[L"Desktop OS Version"] = new qoJSONString("12");
    super[L"Desktop App Version"] = new qoJSONString("8.2.0");
    m_client->registerSuperProperties(super);
    for (int i = 0; i < 120; ++i)
        m_client->track(L"tools", stringProperty(L"tool name", "perspective guides"));
    m_server.release("/track/");
    const std::vector<SentBatch> batches = sendAll();
    ASSERT_EQ(batches.size(), 4u);
    // The held event travels alone, and the 120 behind it split into 50, 50 and 20.
    const size_t sizes[] = {1, 50, 50, 20};
    size_t longest = 0;
    for (size_t i = 0; i < batches.size(); ++i) {
        EXPECT_EQ(batches[i].method, "GET");
        EXPECT_EQ(batches[i].path, "/track");
        EXPECT_TRUE(batches[i].escaped) << batches[i].target.substr(0, 80);
        EXPECT_TRUE(batches[i].canonical);
        EXPECT_EQ(objectsIn(batches[i]), sizes[i]) << "batch " << i;
        longest = std::max(longest, batches[i].target.size());
    }
    // The longest target is reported for the reader of the test log; no limit is checked.
    RecordProperty("longestTarget", static_cast<int>(longest));
    std::cout << "The longest analytics request target: " << longest << " bytes\n";
}

// A profile update queued between two events goes to another endpoint, so it cannot share their
// batch. The two events are not gathered across it either, which keeps the order of the queue.
TEST_F(AnalyticsClient, AnotherKindEndsTheBatch)
{
    holdTheSender();
    m_client->track(L"first");
    m_client->people().set(stringProperty(L"name", "x"));
    m_client->track(L"second");
    m_server.release("/track/");
    const std::vector<SentBatch> batches = sendAll();
    ASSERT_EQ(batches.size(), 4u);
    // "held" went out alone; "first", the profile update and "second" then each end the batch
    // before them.
    const struct { const char* path; size_t objects; } expected[] = {
        {"/track", 1}, {"/track", 1}, {"/engage", 1}, {"/track", 1}};
    for (size_t i = 0; i < batches.size(); ++i) {
        EXPECT_EQ(batches[i].path, expected[i].path) << i;
        EXPECT_EQ(objectsIn(batches[i]), expected[i].objects) << i;
    }
    EXPECT_EQ(sentEventNames(batches), (std::vector<std::string>{"held", "first", "second"}));
}

// What was queued before the marker still goes out, in one batch here, while the event queued
// after it is dropped.
TEST_F(AnalyticsClient, TheStopMarkerEndsTheSenderAfterWhatIsBeforeIt)
{
    holdTheSender();
    for (const wchar_t* name : {L"a", L"b", L"c"})
        m_client->track(name);
    m_client->queueStop();
    m_client->track(L"after the marker");
    m_server.release("/track/");
    // The second request is the batch of a, b and c. Waiting for it shows that the marker alone
    // lets the sender finish its work, before endSender is called.
    ASSERT_TRUE(m_server.waitForRequests(2));
    m_client->endSender(kLongGrace);
    const std::vector<SentBatch> batches = sentBatches(m_server);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(objectsIn(batches[1]), 3u);
    EXPECT_EQ(sentEventNames(batches), (std::vector<std::string>{"held", "a", "b", "c"}));
}

// Sends three events, each with more set up than the one before: no identity, then an identity
// with the event's own properties, then super properties as well. The differences between the
// three objects show where each property comes from.
TEST_F(AnalyticsClient, TheEventObject)
{
    m_client->track(L"before identify");
    m_client->identify(L"id-1");
    Properties own = stringProperty(L"colour", "red");
    // Uses a key the client fills in itself, to show which of the two values is sent.
    own[L"token"] = new qoJSONString("the event's own");
    own[L"count"] = new qoJSONLongLong(3);
    own[L"ratio"] = new qoJSONDouble(0.5);
    own[L"flag"] = new qoJSONBoolean(true);
    // Whole seconds taken just before and after track bound the event's time, so the test needs no
    // clock of its own.
    const long long before = std::time(nullptr);
    m_client->track(L"with identity", own);
    const long long after = std::time(nullptr);
    Properties super = stringProperty(L"Platform", "Linux");
    // This takes the place of the client's time, the opposite of what happens to an event's own
    // token.
    super[L"time"] = new qoJSONLongLong(42);
    m_client->registerSuperProperties(super);
    m_client->track(L"with super properties");

    const std::vector<SentJson> requests = sentRequests(sendAll());
    ASSERT_EQ(requests.size(), 3u);
    for (const SentJson& request : requests)
        EXPECT_EQ(request.keys(), (std::vector<std::string>{"event", "properties"}));
    const SentJson& anonymous = *requests[0].member("properties");
    // Without identify there is no "distinct_id" at all, whereas a profile request carries an
    // empty one.
    EXPECT_EQ(anonymous.keys(), (std::vector<std::string>{"time", "token"}));

    const SentJson& identified = *requests[1].member("properties");
    // keys() keeps the order written, so this also fixes the alphabetical order in which
    // properties are sent.
    EXPECT_EQ(identified.keys(),
              (std::vector<std::string>{"colour", "count", "distinct_id", "flag", "ratio", "time", "token"}));
    EXPECT_EQ(identified.string("distinct_id"), "id-1");
    EXPECT_EQ(identified.string("token"), kToken) << "the project token wins";
    EXPECT_EQ(identified.member("count")->kind, SentJson::kInteger);
    EXPECT_EQ(identified.member("count")->integer, 3);
    EXPECT_EQ(identified.member("ratio")->kind, SentJson::kDouble);
    EXPECT_EQ(identified.member("ratio")->number, 0.5);
    EXPECT_TRUE(identified.member("flag")->boolean);
    const SentJson& time = *identified.member("time");
    ASSERT_EQ(time.kind, SentJson::kInteger);
    EXPECT_GE(time.integer, before);
    EXPECT_LE(time.integer, after);

    const SentJson& withSuper = *requests[2].member("properties");
    EXPECT_EQ(withSuper.string("Platform"), "Linux");
    EXPECT_EQ(withSuper.member("time")->integer, 42) << "a super property wins over the time";
}

// The sender is not held here, so the requests may fall into batches in different ways. The checks
// therefore go by the flattened order, and only the first batch's path is looked at.
TEST_F(AnalyticsClient, TheProfileRequest)
{
    m_client->people().set(stringProperty(L"name", "n"));
    m_client->identify(L"id-2");
    Properties numbers;
    numbers[L"saves"] = new qoJSONLongLong(2);
    // An increment travels under "$add", where set uses "$set"; the rest of the request is the
    // same.
    m_client->people().increment(numbers);
    m_client->alias(L"id-3");

    const std::vector<SentBatch> batches = sendAll();
    const std::vector<SentJson> requests = sentRequests(batches);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(batches[0].path, "/engage");
    EXPECT_EQ(requests[0].keys(), (std::vector<std::string>{"$distinct_id", "$token", "$set"}));
    EXPECT_EQ(requests[0].string("$distinct_id"), "") << "empty before identify";
    EXPECT_EQ(requests[0].string("$token"), kToken);
    EXPECT_EQ(requests[0].member("$set")->keys(), (std::vector<std::string>{"name"}));
    EXPECT_EQ(requests[1].keys(), (std::vector<std::string>{"$distinct_id", "$token", "$add"}));
    EXPECT_EQ(requests[1].string("$distinct_id"), "id-2");
    EXPECT_EQ(requests[1].member("$add")->member("saves")->integer, 2);
    // An alias arrives as an event with the new name in its properties, not as a profile request.
    EXPECT_EQ(requests[2].string("event"), "$create_alias");
    EXPECT_EQ(requests[2].member("properties")->string("alias"), "id-3");
}

TEST_F(AnalyticsClient, TextsArriveAsUTF8)
{
    // Holds characters of two, three and four UTF-8 bytes. The literal is broken before "e",
    // because a hexadecimal escape would otherwise take that letter as one more digit.
    const char* const text = "Gr\xC3\xB6\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x96\x8C";
    m_client->track(qoString::IString(text, qoString::UTF8), stringProperty(L"name", text));
    const std::vector<SentJson> requests = sentRequests(sendAll());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].string("event"), text);
    EXPECT_EQ(requests[0].member("properties")->string("name"), text);
}

TEST_F(AnalyticsClient, AFailedTransferLosesItsBatchOnly)
{
    int answered = 0;
    std::mutex mutex;
    m_server.route("/track/", [&](const TpLoopbackServer::Request&) {
        // The lock keeps the count right whichever thread the server answers on.
        std::lock_guard<std::mutex> lock(mutex);
        TpLoopbackServer::Response response = TpLoopbackServer::page(200, "text/plain", "1");
        // The first request gets an error status, the second a connection closed without an
        // answer, and later ones a normal page.
        if (answered == 0)
            response.status = 500;
        else if (answered == 1)
            response.noAnswer = true;
        ++answered;
        return response;
    });
    const wchar_t* names[] = {L"answered 500", L"closed unanswered", L"answered"};
    for (size_t i = 0; i < 3; ++i) {
        m_client->track(names[i]);
        // Waiting for each request before queueing the next keeps every event in a batch of its
        // own, so that each meets a different answer.
        ASSERT_TRUE(m_server.waitForRequests(i + 1));
    }
    const std::vector<SentBatch> batches = sendAll();
    // The server records a request before its answer fails, so the failed events are listed too. A
    // retry would show as a name appearing twice.
    EXPECT_EQ(sentEventNames(batches),
              (std::vector<std::string>{"answered 500", "closed unanswered", "answered"}))
        << "each once: nothing is retried";
}

// Runs the same calls through clients that each lack something needed for sending. Neither the
// transfer count nor the server's record may change, and endSender must still return.
TEST_F(AnalyticsClient, WithoutAnAddressNothingIsSent)
{
    // In each case "logged" tells whether the token's form is complained about; a wrong form is
    // logged once.
    const struct { const char* name; bool base; const char* token; bool connection; bool logged; } cases[] = {
        {"no base address", false, kToken, true, false},
        {"no token", true, "", true, false},
        {"upper-case token", true, "0123456789ABCDEF0123456789ABCDEF", true, true},
        {"short token", true, "0123456789abcdef0123456789abcde", true, true},
        {"token with a space", true, "0123456789abcdef 123456789abcdef", true, true},
        {"no connection", true, kToken, false, false},
    };
    const int transfers = TpLoopbackGuard::install().transfers();
    for (const auto& c : cases) {
        settings().m_analyticsBaseAddress = c.base ? m_server.url("") : "";
        // Set up before the client, so that messages written during init are caught as well.
        LogCapture log;
        qoAnalytics::MacAnalytics client;
        client.init(qoString::IString(c.token, qoString::UTF8), c.connection ? m_connection.get() : nullptr);
        client.identify(L"id");
        client.track(L"dropped");
        client.people().set(stringProperty(L"name", "n"));
        client.endSender(kLongGrace);
        EXPECT_EQ(log.count("not 32 lower-case hexadecimal digits"), c.logged ? 1 : 0) << c.name;
        for (const std::string& line : log.lines)
            EXPECT_EQ(line.find(c.token), std::string::npos) << c.name << ": the token is not logged";
    }
    EXPECT_EQ(TpLoopbackGuard::install().transfers(), transfers);
    EXPECT_TRUE(m_server.requests().empty());
}

// The encoder's allocator fails once, and tells the test when it was asked.
std::mutex sAllocatorMutex;
// Signalled at each allocation, so the test can wait for the encoder instead of sleeping.
std::condition_variable sAllocatorAsked;
int sAllocations = 0;

// Counts under the lock, so that the test's wait cannot miss the change. Only the first call
// returns null, which fails one encoding; the later ones get real memory.
void* failFirst(size_t size)
{
    std::lock_guard<std::mutex> lock(sAllocatorMutex);
    ++sAllocations;
    sAllocatorAsked.notify_all();
    return sAllocations == 1 ? nullptr : std::malloc(size);
}

TEST_F(AnalyticsClient, ABatchThatCannotBeEncodedIsDroppedAndTheSenderGoesOn)
{
    LogCapture log;
    // The counter outlives the test, so it starts again from zero here; otherwise a second run in
    // the same process would see no failure.
    sAllocations = 0;
    m_client->setEncodingAllocator(failFirst);
    m_client->track(L"not encoded");
    {
        std::unique_lock<std::mutex> lock(sAllocatorMutex);
        // The second event is queued only once the first batch has been refused its memory. Queued
        // sooner, it could share that batch and be dropped with it. The condition also holds when
        // the allocation came before the wait began.
        ASSERT_TRUE(sAllocatorAsked.wait_for(lock, std::chrono::seconds(20), [] { return sAllocations >= 1; }));
    }
    m_client->track(L"encoded");
    const std::vector<SentBatch> batches = sendAll();
    EXPECT_EQ(sentEventNames(batches), std::vector<std::string>{"encoded"});
    EXPECT_EQ(log.count("could not be encoded"), 1);
}

TEST_F(AnalyticsClient, EndingAbortsATransferThatNeverEnds)
{
    // With a time-out this long, only the abort can end the held transfer while the test runs.
    settings().m_fetchTimeout = 1000;
    holdTheSender();
    m_client->track(L"queued behind");
    // No grace at all: the running transfer is cut off and the queue is not sent.
    m_client->endSender(std::chrono::milliseconds(0));
    // Returning at all shows the abort: the fetch would wait 1000 s.
    EXPECT_EQ(m_server.requests().size(), 1u) << "what was queued behind is dropped";
    // Once the sender has ended, tracking is accepted but sends nothing.
    m_client->track(L"after the end");
    EXPECT_EQ(m_server.requests().size(), 1u);
}

} // namespace
