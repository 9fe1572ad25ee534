// Whole runs of a small analytics program over temporary XDG folders: the
// identity kept from one run to the next, the consent kept likewise, the
// default settings under which nothing leaves the machine, and the end of
// the process against a server that answers at once and one that never does.

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "AnalyticsCapture.h"
#include "TempTree.h"
#include "TpLoopbackServer.h"

namespace {

// Goes to the program only together with the server's address, so a run with addressed false gets
// neither of them.
const char* const kToken = "00112233445566778899aabbccddeeff";

// A run that had to be killed keeps these starting values: status -1, no output and no elapsed
// time. A crash gives status -1 as well, so one check for status 0 covers both.
struct Outcome
{
    int status = -1;
    std::string output;
    std::chrono::milliseconds elapsed{0};

    // The number the program printed after the label, -1 when it did not.
    int printed(const std::string& label) const
    {
        // Takes the first place where the label and a space occur and reads the number after them:
        // in "transfers 0" it skips 9 characters and the space, and gives 0. A label that was not
        // printed gives -1, so a check against 0 also proves that the program got as far as its
        // report.
        const size_t at = output.find(label + " ");
        return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + label.size() + 1);
    }
};

class AnalyticsRuns : public TempTree
{
protected:
    void SetUp() override
    {
        // The base goes first, since the folders that run() asks for lie in its tree.
        TempTree::SetUp();
        routeAnalytics(m_server);
    }

    // The program over the folders of home (made when missing), pointed at
    // the loopback server unless told otherwise.
    Outcome run(const std::string& home, const std::vector<std::string>& steps, bool addressed = true)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Settings of the calling shell must not leak in: an inherited address would give an
        // unaddressed run somewhere to send to, and a proxy variable could draw libcurl away from
        // the loopback server.
        for (const char* name : {"IKZ_ANALYTICS_URL", "IKZ_ANALYTICS_TOKEN", "IKZ_CA_BUNDLE", "IKZ_OS_RELEASE",
                                 "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            environment.remove(QString::fromLatin1(name));
        const std::string root = path(home);
        // Runs with the same home share these folders, and that is how identity and consent pass
        // from one to the next. A new home name starts from nothing.
        environment.insert("HOME", QString::fromStdString(root));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(root + "/config"));
        environment.insert("XDG_DATA_HOME", QString::fromStdString(root + "/data"));
        environment.insert("XDG_CACHE_HOME", QString::fromStdString(root + "/cache"));
        // Far longer than the 120 s that run() waits, so a transfer that gets no answer cannot end
        // a run by timing out.
        environment.insert("IKZ_FETCH_TIMEOUT", "1000");
        if (addressed) {
            environment.insert("IKZ_ANALYTICS_URL", QString::fromStdString(m_server.url("")));
            environment.insert("IKZ_ANALYTICS_TOKEN", kToken);
        }
        if (!exists(home))
            makeDir(home);
        QStringList arguments;
        for (const std::string& step : steps)
            arguments << QString::fromStdString(step);
        QProcess program;
        program.setProcessEnvironment(environment);
        // Errors go straight to the test's own error stream; the output holds standard output
        // alone, which is what printed() searches.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A steady clock, so that setting the system time cannot distort the measure. It takes in
        // the start of the process as well as its end.
        const auto start = std::chrono::steady_clock::now();
        program.start(QStringLiteral(ANALYTICS_SESSION), arguments);
        Outcome result;
        // A safety net only: a program that hangs fails the test.
        if (!program.waitForFinished(120000)) {
            // Also reached when the program could not be started. The second wait lets the killed
            // process be collected before QProcess is destroyed.
            program.kill();
            program.waitForFinished();
            return result;
        }
        result.elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        result.output = program.readAllStandardOutput().toStdString();
        // The exit code means something only after a normal exit. The program's own 2 (no
        // configuration) and 3 (unknown step) come through unchanged.
        result.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        return result;
    }

    // Reads the id from the stored preferences, which the program writes as its last step, so call
    // it after a run has finished. A file without the entry gives an empty string, because XPath's
    // string() of nothing is empty; a missing file or a missing xmllint gives "<unreadable>".
    std::string machineId(const std::string& home)
    {
        const std::string file = path(home + "/config/Brenvik/Inkmoor/8.0/Zarin/userPreferences.xml");
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"),
                      {"--nonet", "--xpath", "string(/userPreferences/string[@name='MixpanelMachineId']/@value)",
                       QString::fromStdString(file)});
        if (!xmllint.waitForFinished(60000) || xmllint.exitCode() != 0)
            return "<unreadable>";
        return xmllint.readAllStandardOutput().trimmed().toStdString();
    }

    // The events since the given number of batches, with their distinct ids.
    std::vector<std::string> eventsSince(size_t batches, std::vector<std::string>* ids = nullptr)
    {
        // The server keeps the batches of all runs in a test, so those of earlier runs are cut off
        // the front. The number must come from an earlier batchCount(), as one above the present
        // count would reach past the end. Ids are appended, so a caller that uses its vector again
        // clears it first.
        std::vector<SentBatch> all = sentBatches(m_server);
        all.erase(all.begin(), all.begin() + static_cast<long>(batches));
        if (ids)
            for (const SentJson& request : sentRequests(all))
                ids->push_back(request.member("properties")->string("distinct_id"));
        return sentEventNames(all);
    }

    // Counts batches and not events, to be taken before a run and handed to eventsSince() after
    // it.
    size_t batchCount() { return sentBatches(m_server).size(); }

    // GoogleTest builds a new fixture for each test, so counts start from zero in each.
    TpLoopbackServer m_server;
};

TEST_F(AnalyticsRuns, TheIdentityOfTheFirstRunIsKept)
{
    std::vector<std::string> ids;
    // The "approved" step switches analytics on before it is initialized, and no "data collection
    // switch" is expected from it, unlike from "on" later in a run.
    const Outcome first = run("home", {"approved"});
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(first.printed("threads at start"), 1) << "no sender before analytics is first used";
    EXPECT_EQ(first.printed("libcurl loaded"), 1);
    EXPECT_EQ(eventsSince(0, &ids),
              (std::vector<std::string>{"first app launch", "app launch", "preferences", "app closed"}));
    const std::string id = machineId("home");
    EXPECT_TRUE(isMachineIdForm(id)) << id;
    for (const std::string& sent : ids)
        EXPECT_EQ(sent, id);

    ids.clear();
    const size_t before = batchCount();
    // No "approved" this time: the consent stored by the first run must be enough, and "first app
    // launch" must not come again.
    const Outcome second = run("home", {});
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(eventsSince(before, &ids), (std::vector<std::string>{"app launch", "preferences", "app closed"}));
    for (const std::string& sent : ids)
        EXPECT_EQ(sent, id);
    EXPECT_EQ(machineId("home"), id);

    // A second set of folders on the same machine must get an id of its own, and gets one without
    // any consent.
    ASSERT_EQ(run("other home", {}).status, 0);
    const std::string other = machineId("other home");
    EXPECT_TRUE(isMachineIdForm(other)) << other;
    EXPECT_NE(other, id);
}

TEST_F(AnalyticsRuns, ConsentOffHoldsInLaterRunsUntilSwitchedOn)
{
    // The switch event is the last one sent: neither the "table" events after it nor "app closed"
    // may follow.
    ASSERT_EQ(run("home", {"approved", "off", "table"}).status, 0);
    EXPECT_EQ(eventsSince(0), (std::vector<std::string>{"first app launch", "app launch", "preferences",
                                                        "data collection switch"}));

    size_t before = batchCount();
    const Outcome quiet = run("home", {"table", "tools=3"});
    ASSERT_EQ(quiet.status, 0);
    EXPECT_EQ(batchCount(), before) << "nothing at all, start-up included";
    EXPECT_EQ(quiet.printed("transfers"), 0);
    EXPECT_EQ(quiet.printed("libcurl loaded"), 0) << "no connection and no network library while off";

    before = batchCount();
    // Launch and preferences come before the steps, while the stored consent is still off, so they
    // are dropped and not sent later. The list begins with the switch itself.
    ASSERT_EQ(run("home", {"on", "tools=1"}).status, 0);
    EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"data collection switch", "tools", "app closed"}));
}

TEST_F(AnalyticsRuns, AFirstRunSendsNothingUntilTheUserApproves)
{
    const Outcome first = run("home", {"table", "tools=3"});
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(batchCount(), 0u) << "not even the launch";
    EXPECT_EQ(first.printed("transfers"), 0);
    EXPECT_EQ(first.printed("libcurl loaded"), 0);
    EXPECT_TRUE(isMachineIdForm(machineId("home"))) << "the next run is a later one";

    ASSERT_EQ(run("home", {"on", "tools=1"}).status, 0);
    // Counting from batch 0 is right here, since the first run left none.
    EXPECT_EQ(eventsSince(0), (std::vector<std::string>{"data collection switch", "tools", "app closed"}));
}

TEST_F(AnalyticsRuns, NothingLeavesTheMachineByDefault)
{
    // Analytics is switched on before the last five events, so it is the lack of an address, and
    // not of consent, that must keep them back.
    const Outcome session = run("home", {"table", "off", "on", "tools=5"}, false);
    ASSERT_EQ(session.status, 0) << session.output;
    // The program counts attempts to reach any address, so this says more than the silence of a
    // server it was never told about.
    EXPECT_EQ(session.printed("transfers"), 0) << session.output;
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(AnalyticsRuns, TheEndSendsWhatWasQueuedBeforeIt)
{
    const Outcome session = run("home", {"approved", "tools=10"});
    ASSERT_EQ(session.status, 0);
    std::vector<std::string> expected = {"first app launch", "app launch", "preferences"};
    // Three events at the start, ten tools and the closing one make 14, in the order in which they
    // were raised.
    expected.insert(expected.end(), 10, "tools");
    expected.push_back("app closed");
    EXPECT_EQ(eventsSince(0), expected);
}

TEST_F(AnalyticsRuns, TheEndAbortsATransferThatNeverEnds)
{
    TpLoopbackServer::Response held = TpLoopbackServer::page(200, "text/plain", "1");
    // The request is taken but its answer is held back, so the transfer cannot complete.
    held.held = true;
    m_server.route("/track/", held);
    // The fetch would wait 1000 s: a program that ends has aborted it.
    const Outcome session = run("home", {"approved", "tools=20"});
    // Also shows that the program ended within the 120 s, since a killed one has status -1.
    EXPECT_EQ(session.status, 0);
    // Without a request that really arrived, a quick end would prove nothing about aborting.
    EXPECT_TRUE(m_server.waitForRequests(1)) << "the transfer that was aborted";
    // The time is only recorded; no limit tighter than that of run() is checked.
    RecordProperty("elapsedMilliseconds", static_cast<int>(session.elapsed.count()));
    std::cout << "The program against a server that never answers ended after " << session.elapsed.count()
              << " ms\n";
}

} // namespace
