// The fill actions' readers against hostile recordings: seeded mutations of
// recorded fill dictionaries (tolerances, colours and seeds out of range or
// no numbers, stop positions out of order, equal or no numbers, huge stop
// lists, missing keys).  Nothing crashes or hangs; what is read is clamped
// into range, and a solid fill replayed from it on a real canvas either
// fills or answers false.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TpActionTypes.h"
#include "TpFillActions.h"
#include "TpFillOptionActions.h"
#include "UndoCanvas.h"
#include "qoActionFactory.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoUndoManager.h"

// Runs during static initialisation, before any test, because the factory can make actions by name
// only once they are registered. The comma expression merely supplies a value for the constant.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Draws test values from a seeded generator. The same seed gives the same sequence, so the seed
// shown in a failure's trace is enough to repeat it.
class Mutator
{
public:
    explicit Mutator(unsigned seed) : m_random(seed) {}

    // A value a recording may hold: sometimes sound, often hostile.
    double value(double sound)
    {
        // The last two lie one step beyond either end of a 32-bit int, where an unchecked
        // conversion from double is undefined. About two draws in three come from this table.
        static const double hostile[] = {kNaN, kInf, -kInf, 2, -1, 0, 1000, -1000, 3, 2147483648.0, -2147483649.0};
        return m_random() % 3 == 0 ? sound : hostile[m_random() % (sizeof hostile / sizeof *hostile)];
    }
    bool chance() { return m_random() % 2 == 0; }
    unsigned below(unsigned n) { return m_random() % n; }

    qoArray* colour(int channels)
    {
        qoArray* array = new qoArray();
        for (int i = 0; i < channels; ++i)
            array->addValue(new qoNumberValue(value(0.5)));
        return array;
    }

private:
    std::mt19937 m_random;
};

// A NaN fails both comparisons, so it counts as out of range.
bool inUnitRange(float c) { return c >= 0 && c <= 1; }

void expectSoundColour(const PaintColor& c)
{
    EXPECT_TRUE(inUnitRange(c.r) && inUnitRange(c.g) && inUnitRange(c.b) && inUnitRange(c.a))
        << c.r << " " << c.g << " " << c.b << " " << c.a;
}

template <class Action>
std::unique_ptr<Action> read(const char* name, qoDictionary* properties)
{
    std::unique_ptr<qoAction> action(qoActionFactory::instance()->createAction(name, properties, {}));
    properties->release();
    // Checks the type before the cast below. A wrong one is recorded as a failure and answered
    // with null instead of being used as an Action.
    if (!dynamic_cast<Action*>(action.get())) {
        ADD_FAILURE() << name << " makes no action of its type";
        return nullptr;
    }
    return std::unique_ptr<Action>(static_cast<Action*>(action.release()));
}

TEST(FillReaders, HostileSolidFillsAreClampedAndFillOrAnswerFalse)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Mutator m(seed);
        qoDictionary* d = new qoDictionary();
        // Each key is present about half the time, so missing keys are tried in many combinations.
        if (m.chance())
            d->setValueForKey(L"seedX", new qoNumberValue(m.value(50)));
        if (m.chance())
            d->setValueForKey(L"seedY", new qoNumberValue(m.value(40)));
        if (m.chance())
            d->setValueForKey(L"tolerance", new qoNumberValue(m.value(30)));
        if (m.chance())
            d->setValueForKey(L"useAllLayer", new qoNumberValue(m.value(1)));
        // Zero to six channels, so both too few and too many for the four of a colour.
        if (m.chance())
            d->setValueForKey(L"fillColor", m.colour(int(m.below(7))));
        auto solid = read<TpSolidFillAction>("SolidFillAction", d);
        expectSoundColour(solid->colour());
        UndoCanvas canvas;
        // Empties the undo history, so the group counts below start from 0.
        canvas.manager().clearAllGroups();
        const StackFingerprint before = canvas.fingerprint();
        // No fill tool is installed, so this runs the link's own solid fill. A false answer must
        // leave neither changed pixels nor an undo step, and a true one exactly one step.
        if (!solid->performAction()) {
            EXPECT_EQ(canvas.fingerprint(), before);
            EXPECT_EQ(canvas.manager().getNumGroups(false), 0);
        } else {
            EXPECT_EQ(canvas.manager().getNumGroups(false), 1);
        }
    }
}

TEST(FillReaders, HostileToleranceOptionsAreClamped)
{
    // 1 and 255 are the ends of the allowed range and 256 is the first value above it.
    for (double tolerance : {0.0, -5.0, 1000.0, kNaN, kInf, 1.0, 255.0, 256.0}) {
        qoDictionary* d = new qoDictionary();
        d->setValueForKey(L"tolerance", new qoNumberValue(tolerance));
        auto option = read<TpFloodFillChangeToleranceAction>("ChangeFloodFillTolerance", d);
        EXPECT_GE(option->tolerance(), 1) << tolerance;
        EXPECT_LE(option->tolerance(), 255) << tolerance;
    }
}

// Stops run from 0 to 1 in increasing order whatever the recording held.
void expectSoundStops(const ColorSequence& stops)
{
    // Checked first and fatally, because front and back need a stop to read.
    ASSERT_GE(stops.m_keys.size(), 2u);
    EXPECT_EQ(stops.m_keys.front().position, 0.0f);
    EXPECT_EQ(stops.m_keys.back().position, 1.0f);
    for (int i = 0; i < int(stops.m_keys.size()); ++i) {
        expectSoundColour(stops.m_keys[i].color);
        if (i > 0) {
            // Strictly less: two stops at one position fail, and so does a NaN.
            EXPECT_LT(stops.m_keys[i - 1].position, stops.m_keys[i].position) << "stop " << i;
        }
    }
}

TEST(FillReaders, HostileGradientStopsStaySortedWithinTheGradient)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Mutator m(seed);
        qoDictionary* stops = new qoDictionary();
        const int count = int(m.below(8));
        for (int i = 0; i < count; ++i) {
            if (m.below(5) == 0)
                continue; // a missing stop
            // With fewer than four channels the position added next falls where a channel belongs,
            // for example in blue's place after two.
            qoArray* stop = m.colour(int(m.below(5)));
            // Out of order, equal or no number.
            stop->addValue(new qoNumberValue(m.chance() ? m.value(0.5) : double(m.below(3)) / 2));
            stops->setValueForKey(qoString::IString(std::to_wstring(i).c_str()), stop);
        }
        qoDictionary* d = new qoDictionary();
        d->setValueForKey(L"colors", stops);
        d->setValueForKey(L"tolerance", new qoNumberValue(m.value(30)));
        // Read as the common base type, so either name passes the type check.
        auto linear = read<TpGradientFillAction>(m.chance() ? "LinearFillAction" : "RadialFillAction", d);
        if (!linear)
            continue;
        expectSoundStops(linear->colours());
        EXPECT_GE(linear->tolerance(), 1);
        EXPECT_LE(linear->tolerance(), 255);
    }
}

TEST(FillReaders, AMillionStopsAreCutAtTheMostAGradientHolds)
{
    qoDictionary* stops = new qoDictionary();
    for (int i = 0; i < 1000000; ++i) {
        qoArray* stop = new qoArray();
        // Positions rise evenly from 0 to 0.999999 and none repeats, so the stops are sound and
        // just their number is excessive. The last stop must still come out at 1.
        for (double v : {0.25, 0.5, 0.75, 1.0, double(i) / 1000000.0})
            stop->addValue(new qoNumberValue(v));
        stops->setValueForKey(qoString::IString(std::to_wstring(i).c_str()), stop);
    }
    qoDictionary* d = new qoDictionary();
    d->setValueForKey(L"colors", stops);
    auto radial = read<TpRadialFillAction>("RadialFillAction", d);
    expectSoundStops(radial->colours());
    EXPECT_LE(radial->colours().m_keys.size(), 257u);
}

} // namespace
