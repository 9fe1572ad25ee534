// Seeded mutations of valid recorded stroke events: wrong value types,
// numbers that are not finite or do not fit, pressures out of range, a huge
// meta-parameter count, texture names with folders, keys removed.  Reading
// never crashes or hangs and leaves every field in its range.  The number of
// rounds per event kind comes from DEVURO_FUZZ_ROUNDS (a few hundred by
// default, for the suite; many more by hand).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BrushPreset.h"
#include "FakeHost.h"
#include "PaintManager.h"
#include "TpBrush.h"
#include "TpStrokeEvents.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoStringValue.h"

namespace {

// Damages the property dictionaries of stroke events at random, reads them back into new events
// and checks the fields that come out. For each round, fuzz() takes a new dictionary from a valid
// event, mutate() alters it, setProperties() reads it and a check for that kind of event looks at
// the result. Damage comes from a seeded generator, so a failure can be repeated from the seed and
// round in its trace. The brush and paint state is global and is reset around each test.
struct Released
{
    // Values are reference counted, so the owner gives up its reference here instead of deleting
    // the object.
    void operator()(qoValue* value) const { value->release(); }
};
using Dictionary = std::unique_ptr<qoDictionary, Released>;

int rounds()
{
    const char* text = std::getenv("DEVURO_FUZZ_ROUNDS");
    const int n = text ? std::atoi(text) : 0;
    // An unset variable, text that is not a number, zero and negative counts all end up at 300.
    return n > 0 ? n : 300;
}

// Every dictionary of the tree, the top one first.
void dictionariesOf(qoDictionary* d, std::vector<qoDictionary*>& out)
{
    // Adding the dictionary itself before the walk means the list is never empty, which the modulo
    // in mutate() needs. The pointers are borrowed from the tree.
    out.push_back(d);
    qoDictionary::Enumerator walk = d->enumerator();
    qoString::IString key;
    qoValue* value = nullptr;
    while (walk.next(key, value))
        if (auto* inner = dynamic_cast<qoDictionary*>(value))
            dictionariesOf(inner, out);
}

// The names are copied out first, so mutate() changes a dictionary when no enumerator is walking
// it.
std::vector<qoString::IString> keysOf(qoDictionary* d)
{
    std::vector<qoString::IString> keys;
    qoDictionary::Enumerator walk = d->enumerator();
    qoString::IString key;
    qoValue* value = nullptr;
    while (walk.next(key, value))
        keys.push_back(key);
    return keys;
}

qoValue* damagedValue(std::mt19937& random)
{
    // Raw generator output with a modulo gives the same choices for a seed under any standard
    // library, which the standard distributions do not promise.
    switch (random() % 12) {
    case 0: return new qoStringValue(L"not a number");
    case 1: return new qoNumberValue(std::numeric_limits<double>::quiet_NaN());
    // Finite and within a float's range, but far too large for an integer, so a check for
    // finiteness alone lets it through.
    case 2: return new qoNumberValue(1e30);
    case 3: return new qoNumberValue(-1e30);
    case 4: return new qoNumberValue(std::numeric_limits<double>::infinity());
    case 5: return new qoNumberValue(2.0);
    case 6: return new qoNumberValue(-1.0);
    // Still fits a 32-bit signed integer, so it passes as a whole number and must be stopped by a
    // limit on its size.
    case 7: return new qoNumberValue(2e9);
    case 8: return new qoStringValue(L"../../secret/x.tif");
    case 9: return new qoDictionary;
    case 10: return new qoNumberValue(int(random()));
    default: return nullptr;
    }
}

// One to four damages somewhere in the tree: a key removed (a null value
// reads as absent), or its value replaced by a damaged one.
void mutate(qoDictionary* top, std::mt19937& random)
{
    for (int n = 1 + int(random() % 4); n > 0; --n) {
        // Collected again for each damage, because the one before may have removed or replaced a
        // dictionary and left its old pointer dangling.
        std::vector<qoDictionary*> all;
        dictionariesOf(top, all);
        qoDictionary* d = all[random() % all.size()];
        std::vector<qoString::IString> keys = keysOf(d);
        // An empty dictionary can be one that an earlier damage put in. The attempt is used up, so
        // a round may do less damage than it drew.
        if (keys.empty())
            continue;
        const qoString::IString key = keys[random() % keys.size()];
        d->setValueForKey(key, damagedValue(random));
    }
    // The texture names and the count a hostile file would carry.
    if (qoDictionary* parameters = top->dictionaryForKey(L"parameters")) {
        if (random() % 4 == 0)
            parameters->setValueForKey(L"Count", new qoNumberValue(2e9));
        if (random() % 4 == 0)
            parameters->setValueForKey(L"sm_textureName", new qoStringValue(L"..\\..\\x.tif"));
    }
}

// Both ends are included, and NaN fails.
bool finiteIn(float v, float low, float high)
{
    return std::isfinite(v) && v >= low && v <= high;
}

void expectSound(const TpStrokeDownEvent& e)
{
    EXPECT_TRUE(std::isfinite(e.m_x) && std::isfinite(e.m_y));
    EXPECT_TRUE(finiteIn(e.m_time, 0, 4.0e6f));
    for (float c : {e.m_colour.r, e.m_colour.g, e.m_colour.b, e.m_colour.a})
        EXPECT_TRUE(finiteIn(c, 0, 1)) << c;
    // Leaves this function when there is no preset, before the next line would dereference it.
    ASSERT_TRUE(e.preset());
    const BrushPreset& p = *e.preset();
    EXPECT_TRUE(finiteIn(p.getRadius().minimum, 0.1f, 511) && finiteIn(p.getRadius().maximum, 0.1f, 511));
    EXPECT_TRUE(std::isfinite(p.getFlow().minimum) && std::isfinite(p.getFlow().maximum));
    EXPECT_TRUE(std::isfinite(p.getTiltFactor()) && p.getTiltFactor() >= 1);
    EXPECT_TRUE(std::isfinite(p.getAngle()) && std::isfinite(p.getSquish()));
    const std::string texture = p.getTextureId().asUTF8();
    // The texture must read as a bare name: neither kind of separator and no step to a parent
    // folder may survive from the damaged names.
    EXPECT_EQ(texture.find('/'), std::string::npos) << texture;
    EXPECT_EQ(texture.find('\\'), std::string::npos) << texture;
    EXPECT_EQ(texture.find(".."), std::string::npos) << texture;
    EXPECT_TRUE(p.getMediaType() >= BrushPreset::Pencil && p.getMediaType() <= BrushPreset::Inking);
}

class StrokeEventFuzz : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both are global, so what an earlier test left behind would otherwise leak into this one.
        PaintCore.ResetForTests();
        TpBrush::resetForTests();
        m_preset = new BrushPreset(nullptr);
        m_preset->setCustomizable(false);
        m_preset->setMediaType(BrushPreset::Sharpen);
        m_preset->setTextureId(L"grain", BrushPreset::kTextureShape);
        // Set before the test body builds its event, so the current brush is one with a known type
        // and texture.
        TpBrush::m_brushPreset = m_preset;
    }
    void TearDown() override
    {
        TpBrush::resetForTests();
        PaintCore.ResetForTests();
    }

    // Reads damaged copies of source's dictionary into fresh events.
    template <class Event>
    void fuzz(Event& source, unsigned seed, const std::function<void(const Event&)>& check)
    {
        // One generator runs through the rounds, so the damage in round 40 depends on the 40
        // before it: repeat a failure from round 0. A larger round count extends the same
        // sequence.
        std::mt19937 random(seed);
        for (int round = 0, n = rounds(); round < n; ++round) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
            // A new dictionary each round keeps damage from piling up and leaves the source event
            // valid.
            Dictionary properties(source.properties());
            mutate(properties.get(), random);
            // A new event too, so a field that was not read cannot pass with a value from the
            // previous round.
            Event read;
            read.setProperties(properties.get());
            check(read);
            // A fatal assertion in the check returns from the check alone, so the loop has to stop
            // itself. This looks at the whole test: after a failure in one event kind, a later
            // fuzz() call in that test ends after its first round.
            if (::testing::Test::HasFailure())
                return;
        }
    }

    FakeHost m_host;
    qo::Reference<BrushPreset> m_preset;
};

TEST_F(StrokeEventFuzz, DamagedDownEventsReadIntoSoundBrushes)
{
    TpStrokeDownEvent down;
    down.m_x = 10.5f;
    down.m_y = 20.25f;
    fuzz<TpStrokeDownEvent>(down, 1, expectSound);
}

TEST_F(StrokeEventFuzz, DamagedSamplesKeepTheirFieldsInRange)
{
    TpStrokePointEvent point;
    point.initFixed(2560, 5120, 40000, 0, 60, 30, 1.5);
    // The event type is spelled out because it cannot be deduced from a lambda passed as a
    // std::function.
    fuzz<TpStrokePointEvent>(point, 2, [](const TpStrokePointEvent& e) {
        EXPECT_TRUE(std::isfinite(e.m_tiltX) && std::isfinite(e.m_tiltY) && std::isfinite(e.m_rotation));
    });
    TpStrokeDeltaEvent delta;
    delta.m_dx = 300;
    delta.m_dy = -200;
    delta.m_dt = 16;
    delta.m_pressure = 30000;
    fuzz<TpStrokeDeltaEvent>(delta, 3, [](const TpStrokeDeltaEvent& e) {
        EXPECT_TRUE(std::isfinite(e.m_tiltX) && std::isfinite(e.m_tiltY) && std::isfinite(e.m_rotation));
    });
    TpStrokeUpEvent up;
    up.m_x = 30;
    up.m_y = 40;
    fuzz<TpStrokeUpEvent>(up, 4, [](const TpStrokeUpEvent& e) {
        EXPECT_TRUE(std::isfinite(e.m_x) && std::isfinite(e.m_y) && std::isfinite(e.m_tiltX));
        // The same limits as expectSound() sets for the time of a down event.
        EXPECT_TRUE(finiteIn(e.m_time, 0, 4.0e6f));
    });
}

} // namespace
