// A second start's hand-over against a running program's channel: what the
// sender reports matches what the receiver took, for the longest paths, and
// an argument that decodes to a shorter path is refused.  A start takes the
// channel's claim or waits for its holder, however the two starts interleave:
// a holder still starting, one that never answers, one that went and left its
// socket, one that goes while this start waits.

#include <atomic>
#include <climits>
#include <future>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "TpApplicationHandOver.h"
#include "TpChannelMessages.h"
#include "TpCommandLine.h"
#include "TpUserChannel.h"
#include "TpUserChannelClaim.h"
#include "TpUserChannelClient.h"

namespace {

const char* const kChannel = "HandOverChannel";

using HandOver = RuntimeFolder;
using TpApplicationHandOver::Start;

// "/" and then the name's characters until the path is that long.
std::string longPath(size_t length)
{
    std::string path = "/";
    while (path.size() < length)
        path += path.size() % 200 == 0 ? '/' : 'a';
    return path;
}

TpCommandLine withFiles(const std::vector<std::string>& files)
{
    TpCommandLine line;
    line.m_files = files;
    return line;
}

// The steady clock, telling the test what the hand-over (on a thread of its
// own) is waiting for; with instant pauses, a pause only calls the hook.
class WatchedClock : public TpUserChannelClient::Clock
{
public:
    double now() override { return steady().now(); }
    bool wait(int fd, short events, double until) override
    {
        if ((events & POLLIN) && !answerAwaited.exchange(true))
            firstAnswerWait.set_value();
        return steady().wait(fd, events, until);
    }
    void pause(double seconds) override
    {
        if (!paused.exchange(true))
            firstPause.set_value();
        if (onPause)
            onPause();
        else
            steady().pause(seconds);
    }

    std::function<void()> onPause;
    std::atomic<bool> paused{false}, answerAwaited{false};
    std::promise<void> firstPause, firstAnswerWait;
};

// The hand-over on a thread of its own, while this thread serves the channel.
Start handOverServed(const TpCommandLine& line, TpUserChannelClient::Clock& clock)
{
    std::future<Start> start = std::async(std::launch::async, [&] {
        return TpApplicationHandOver::toRunningProgram(line, kChannel, clock);
    });
    EXPECT_TRUE(runEventLoopUntil(
        [&] { return start.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 120000));
    return start.get();
}

// A socket file at the channel's place: listening (queueing connections
// that nobody accepts) or closed at once, as a killed program leaves it.
int bindSocket(const std::string& file, bool listening)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", file.c_str());
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << file;
    if (listening)
        EXPECT_EQ(::listen(fd, 4), 0);
    else
        close(fd);
    return listening ? fd : -1;
}

TEST_F(HandOver, WhatIsReportedHandedOverArrives)
{
    TpUserChannel channel(kChannel);
    ASSERT_TRUE(channel.listen());
    std::vector<std::string> opened;
    channel.setOperation("openFile", [&](const std::string& argument) {
        std::string file;
        if (TpChannelMessage::decodeArgument(argument, file))
            opened.push_back(file);
    });

    // Past the old line limit, up to the longest path Linux takes, and one
    // whose every byte is encoded.
    const std::vector<std::string> files = {longPath(1016), longPath(PATH_MAX - 1),
                                            "/" + std::string(PATH_MAX - 2, '\x01')};
    for (const std::string& file : files) {
        opened.clear();
        ASSERT_EQ(handOverServed(withFiles({file}), TpUserChannelClient::Clock::steady()).result,
                  TpApplicationHandOver::kHandedOver)
            << file.size();
        EXPECT_EQ(opened, std::vector<std::string>{file}) << "taken before the answer came";
    }

    // A line the channel cannot take is not reported as handed over, and
    // this start does not run beside the program either.
    opened.clear();
    const Start tooLong = handOverServed(withFiles({"/" + std::string(TpChannelLineReader::kMaxLine, 'a')}),
                                         TpUserChannelClient::Clock::steady());
    EXPECT_EQ(tooLong.result, TpApplicationHandOver::kNotTaken);
    EXPECT_FALSE(tooLong.claim.isHeld());
    EXPECT_TRUE(opened.empty());
}

// Every way a start can find the channel, with a clock the test drives: a
// start that waits, waits a bounded time, and one whose holder goes takes
// the channel over.
TEST_F(HandOver, AStartTakesTheClaimOrWaitsForItsHolder)
{
    enum Holder { kNobody, kLeftItsSocket, kNeverListens, kNeverAnswers, kGoesWhileWaited };
    const struct {
        const char* name;
        Holder holder;
        bool recording;
        TpApplicationHandOver::Result result;
        bool claimed;     // this start holds the claim afterwards
        bool waitedItOut; // it gave up at the end of its patience
    } cases[] = {
        {"no program", kNobody, false, TpApplicationHandOver::kNoneRunning, true, false},
        {"a socket a killed program left", kLeftItsSocket, false, TpApplicationHandOver::kNoneRunning, true, false},
        {"a holder still starting that never listens", kNeverListens, false, TpApplicationHandOver::kNoAnswer, false,
         true},
        {"a holder that listens and never answers", kNeverAnswers, false, TpApplicationHandOver::kNoAnswer, false,
         true},
        {"a holder that goes while this start waits", kGoesWhileWaited, false, TpApplicationHandOver::kNoneRunning,
         true, false},
        {"a test recording beside a holder", kNeverListens, true, TpApplicationHandOver::kRefused, false, false},
        {"a test recording alone", kNobody, true, TpApplicationHandOver::kNoneRunning, true, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        const std::string name = std::string(kChannel) + std::to_string(++index);
        const std::string folder = path("run/" + name);
        TpUserChannelClaim holder;
        int listener = -1;
        if (c.holder != kNobody) {
            holder = TpUserChannelClaim::take(name);
            ASSERT_TRUE(holder.isHeld()) << c.name;
        }
        if (c.holder == kLeftItsSocket) {
            holder.release(); // the kernel's part of a kill
            bindSocket(folder + "/socket", false);
        }
        if (c.holder == kNeverAnswers)
            listener = bindSocket(folder + "/socket", true);
        DrivenChannelClock clock;
        if (c.holder == kGoesWhileWaited)
            clock.onPause = [&](int pause) {
                if (pause == 3)
                    holder.release();
            };

        TpCommandLine line = withFiles({"/pictures/a.png"});
        if (c.recording)
            line.m_recordingFile = "/tests/actions.xml";
        const double began = clock.now();
        const Start start = TpApplicationHandOver::toRunningProgram(line, name, clock);
        EXPECT_EQ(start.result, c.result) << c.name;
        EXPECT_EQ(start.claim.isHeld(), c.claimed) << c.name;
        const double waited = clock.now() - began;
        if (c.waitedItOut) {
            EXPECT_NEAR(waited, TpApplicationHandOver::kPatienceSeconds, TpApplicationHandOver::kRetrySeconds)
                << c.name;
        } else {
            EXPECT_LT(waited, 1) << c.name;
        }
        if (c.claimed) {
            TpUserChannel server(name);
            EXPECT_FALSE(server.listen()) << c.name << ": the start's claim keeps others out";
        }
        if (listener >= 0) {
            // What reached the holder that never answered: the greeting and
            // nothing it would act on when it woke.
            const int peer = accept(listener, nullptr, nullptr);
            ASSERT_GE(peer, 0) << c.name;
            char bytes[64] = {};
            EXPECT_EQ(read(peer, bytes, sizeof bytes - 1), 6) << c.name;
            EXPECT_STREQ(bytes, "hello\n") << c.name;
            close(peer);
            close(listener);
        }
    }

    ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
    DrivenChannelClock clock;
    const Start alone = TpApplicationHandOver::toRunningProgram(withFiles({}), kChannel, clock);
    EXPECT_EQ(alone.result, TpApplicationHandOver::kNoneRunning) << "without a channel a start runs";
    EXPECT_EQ(alone.claim.state(), TpUserChannelClaim::kUnusable);
}

// A start that comes while the program is still starting hands over once
// the program answers: before it listens, or while it listens and its loop
// does not run yet.
TEST_F(HandOver, AStartBesideAProgramStillStartingIsAnsweredOnceItRuns)
{
    const struct {
        const char* name;
        bool listensFirst;
    } cases[] = {
        {"the start comes before the program listens", false},
        {"the start comes before the program's loop runs", true},
    };
    for (const auto& c : cases) {
        TpUserChannelClaim claim = TpUserChannelClaim::take(kChannel);
        ASSERT_TRUE(claim.isHeld()) << c.name;
        TpUserChannel channel(kChannel);
        std::vector<std::string> opened;
        channel.setOperation("openFile", [&](const std::string& argument) { opened.push_back(argument); });
        if (c.listensFirst) {
            ASSERT_TRUE(channel.listen(claim)) << c.name;
        }

        WatchedClock clock;
        const TpCommandLine line = withFiles({"/pictures/one.png", "/pictures/two.png"});
        std::future<Start> start = std::async(std::launch::async, [&] {
            return TpApplicationHandOver::toRunningProgram(line, kChannel, clock);
        });
        // This thread runs no loop until the start waits for what it needs.
        std::future<void> waiting = (c.listensFirst ? clock.firstAnswerWait : clock.firstPause).get_future();
        ASSERT_EQ(waiting.wait_for(std::chrono::seconds(60)), std::future_status::ready) << c.name;
        if (!c.listensFirst) {
            ASSERT_TRUE(channel.listen(claim)) << c.name;
        }
        EXPECT_TRUE(opened.empty()) << c.name;
        runEventLoopUntil([&] { return start.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                          120000);
        const Start started = start.get();
        EXPECT_EQ(started.result, TpApplicationHandOver::kHandedOver) << c.name;
        EXPECT_FALSE(started.claim.isHeld()) << c.name;
        EXPECT_EQ(opened, (std::vector<std::string>{"/pictures/one.png", "/pictures/two.png"})) << c.name;
    }
}

// More files than the channel takes in a second: the lines it turned away go
// again once its second has passed, and every file arrives, in order.
TEST_F(HandOver, LinesTheRateTurnedAwayGoAgain)
{
    TpUserChannel channel(kChannel);
    std::atomic<double> serverTime{0};
    channel.setClock([&] { return serverTime.load(); });
    ASSERT_TRUE(channel.listen());
    std::vector<std::string> opened;
    channel.setOperation("openFile", [&](const std::string& argument) { opened.push_back(argument); });

    WatchedClock clock;
    int pauses = 0;
    clock.onPause = [&] {
        ++pauses;
        serverTime = serverTime + 1.5;
    };
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i)
        files.push_back("/pictures/" + std::to_string(i) + ".png");
    LogCapture log;
    EXPECT_EQ(handOverServed(withFiles(files), clock).result, TpApplicationHandOver::kHandedOver);
    EXPECT_EQ(opened, files);
    EXPECT_EQ(pauses, 1) << "four lines a second";
    EXPECT_EQ(log.count("more than 4 a second"), 1);
}

TEST_F(HandOver, ARequestTheProgramTurnsAwayEndsTheStart)
{
    TpUserChannel channel(kChannel);
    ASSERT_TRUE(channel.listen());
    int windows = 0;
    channel.setOperation("showWindow", [&](const std::string&) { ++windows; });
    LogCapture log;
    const Start asked = handOverServed(withFiles({}), TpUserChannelClient::Clock::steady());
    EXPECT_EQ(asked.result, TpApplicationHandOver::kHandedOver);
    EXPECT_EQ(windows, 1);
    const Start refused = handOverServed(withFiles({"/pictures/a.png"}), TpUserChannelClient::Clock::steady());
    EXPECT_EQ(refused.result, TpApplicationHandOver::kNotTaken) << "a program that opens no files";
    EXPECT_FALSE(refused.claim.isHeld());
    EXPECT_EQ(log.count("names no operation"), 1);
}

TEST(ChannelArgument, DecodesOnlyWholeBytesAndNoZero)
{
    const struct {
        const char* argument;
        bool read;
        std::string bytes;
    } cases[] = {
        {"/pictures/a b.tif", true, "/pictures/a b.tif"},
        {"/a%25b%0Ac%7f", true, "/a%b\nc\x7f"},
        {"/etc/passwd%00.tif", false, ""},
        {"%00", false, ""},
        {"/a%2", false, ""},
        {"/a%g0", false, ""},
    };
    for (const auto& c : cases) {
        std::string bytes = "untouched";
        EXPECT_EQ(TpChannelMessage::decodeArgument(c.argument, bytes), c.read) << c.argument;
        EXPECT_EQ(bytes, c.read ? c.bytes : "untouched") << c.argument;
    }
    // Everything the encoder writes, but a zero byte, comes back.
    std::string every;
    for (int c = 1; c < 256; ++c)
        every += char(c);
    std::string back;
    ASSERT_TRUE(TpChannelMessage::decodeArgument(TpChannelMessage::encodeArgument(every), back));
    EXPECT_EQ(back, every);
}

} // namespace
