// Saving and loading a recording of 200,000 simple-float events (about an
// hour of painting), against "xmllint --noout" parsing the same file in the
// same run.  The load should take at most three times as long as xmllint, so
// that such a recording loads in seconds.  Best of kRuns wall-clock runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "BenchSupport.h"
#include "RunProgram.h"
#include "TestPersistentAction.h"
#include "TpSimpleFloatEvent.h"
#include "qoActionIO.h"
#include "qoActionList.h"
#include "qoPlaybackManager.h"

namespace {

using BenchSupport::Clock;
using BenchSupport::seconds;

constexpr int kEvents = 200000;
constexpr int kStrokes = 400; // gestures of 500 events each
constexpr int kRuns = 3;

// Strokes of pen samples at fractional canvas positions, as a tool records them.
void makeRecording()
{
    qoActionList list;
    const int perStroke = kEvents / kStrokes;
    for (int s = 0; s < kStrokes; ++s) {
        TestPersistentAction* stroke = new TestPersistentAction(false);
        stroke->setStartTime(float(s) * 9.0f);
        qo::vector<qoActionEvent*> events;
        for (int i = 0; i < perStroke; ++i) {
            const char type = i == 0 ? TpSimpleFloatEvent::kDown
                              : i == perStroke - 1 ? TpSimpleFloatEvent::kUp
                                                   : TpSimpleFloatEvent::kDrag;
            events.append(new TpSimpleFloatEvent(type, 100.37f + float(i) * 1.713f + float(s),
                                                 2000.11f - float(i) * 0.917f));
        }
        stroke->setEvents(events);
        list.addAction(stroke);
    }
    qoPlaybackManager& manager = *qoPlaybackManager::instance();
    manager.startLoadFromFile();
    manager.setActions(list);
    manager.setDuration(float(kStrokes) * 9.0f);
    manager.stopLoadFromFile();
}

template <class Run>
double best(Run run)
{
    double fastest = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        const auto t0 = Clock::now();
        run();
        fastest = std::min(fastest, seconds(t0));
    }
    return fastest;
}

void BM_Recording(benchmark::State& state)
{
    TestFolder folder;
    const std::string path = folder.file("hour.xml");
    const qoString::IString widePath(path.c_str(), qoString::UTF8);
    makeRecording();
    for (auto _ : state) {
        const double save = best([&] { qoActionIO::instance()->saveActionsToFile(widePath); });
        const double load = best([&] { qoActionIO::instance()->loadActionsFromFile(widePath); });
        const double xmllint = best([&] { runProgram({"xmllint", "--noout", path}); });
        state.SetIterationTime(load);
        state.counters["load_s"] = load;
        state.counters["save_s"] = save;
        state.counters["xmllint_s"] = xmllint;
        state.counters["load_vs_xmllint"] = load / xmllint;
        state.counters["save_vs_xmllint"] = save / xmllint;
        state.counters["events"] = double(kEvents);
        state.counters["loaded_actions"] = double(qoPlaybackManager::instance()->getActions().numItems());
    }
}

BENCHMARK(BM_Recording)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
