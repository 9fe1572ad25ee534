// Seeded mutations of stored parameter texts.  A short run by default;
// DEVURO_FUZZ_ITERATIONS=N runs N texts, DEVURO_FUZZ_SEED=S starts elsewhere.

#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "BrushParameters.h"
#include "BrushPresetEngine.h"
#include "PresetJson.h"
#include "PresetTestSupport.h"

namespace {

using Media = BrushPreset::MediaType;
using Style = StrokeParameters::EStampBlendStyle;

// An unset or empty variable gives the fallback. Text that does not start with a number gives 0
// from strtoul, which as an iteration count means that no text is run.
unsigned long environmentNumber(const char* name, unsigned long fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

// The test draws its medium from this table by index, so a medium that is not listed is not
// covered.
const Media kDrivenMedia[] = {BrushPreset::Pencil,    BrushPreset::Airbrush,  BrushPreset::Marker,
                              BrushPreset::Smear,     BrushPreset::Eraser,    BrushPreset::SoftEraser,
                              BrushPreset::Blur,      BrushPreset::Sharpen,   BrushPreset::TavixOval,
                              BrushPreset::TavixMarkerSquareFine, BrushPreset::TavixSquareMediumNib,
                              BrushPreset::TavixMarkerWide, BrushPreset::TavixQuorvantel,
                              BrushPreset::TavixFoDrawingPen, BrushPreset::Inking};

// Changes texts at random, with every choice drawn from one generator. The same seed therefore
// replays the same run, while adding, removing or reordering a draw changes all the texts after
// it. The standard leaves the algorithm of uniform_int_distribution open, so another standard
// library may give other texts for the same seed.
class Mutator
{
public:
    explicit Mutator(unsigned long seed) : m_random(seed) {}

    // Gives 0 to n - 1. Zero is handled apart because n - 1 would wrap around to the largest
    // size_t.
    size_t below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(m_random) : 0; }

    // Applies one or two changes, the second to the result of the first, so that a text can, for
    // example, get a long name and then be cut in the middle of it.
    std::string mutate(std::string text)
    {
        const int steps = 1 + int(below(2));
        for (int i = 0; i < steps; ++i)
            text = once(text);
        return text;
    }

private:
    // Where a new member keeps the text an object: after the opening brace,
    // or now and then anywhere.
    size_t memberAt(const std::string& text, size_t anywhere)
    {
        const size_t brace = text.find('{');
        // With a brace present, three draws out of four choose the place behind it; the fourth, or
        // a text without a brace, uses the given position.
        return brace != std::string::npos && below(4) ? brace + 1 : anywhere;
    }

    std::string once(const std::string& text)
    {
        // Values at the edges of float and double: 3.4028234e38 still fits a float, 1e39 fits only
        // a double and 1e400 neither; 4.9e-324 is a tiny double that becomes 0 as a float. The
        // rest are malformed or are no JSON numbers.
        static const char* const kNumbers[] = {"1e400",   "-1e400", "1e39",  "-3.4028236e38", "3.4028234e38",
                                               "1e-400",  "4.9e-324", "1e-45", "123456789012345678901234567890",
                                               "-0",      "0.0e0",  "9223372036854775808", "1.5e", "--1", "0x10",
                                               "NaN",     "Infinity"};
        static const char* const kBytes[] = {"\xff", "\xc0\x80", "\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82",
                                             "\x01", "\"", "\\", "{", "}", ",", ":", "\\u", "\\ud800"};
        std::string out = text;
        // The position may equal the length, so insertions can also happen at the very end and a
        // truncation may cut nothing.
        const size_t at = below(out.size() + 1);
        switch (below(9)) {
        case 0: // truncation
            out.resize(at);
            break;
        case 1: // two bytes swapped
            // Both draws may give the same index, which leaves the text as it was.
            if (out.size() > 1)
                std::swap(out[below(out.size())], out[below(out.size())]);
            break;
        case 2: { // a number replaced by a huge, tiny or malformed one
            // The search starts at a random position and may begin inside a number: in 0.5,
            // starting at the 5, the replacement 1e400 makes 0.1e400. Past the last digit nothing
            // is found and the text stays unchanged.
            const size_t digit = out.find_first_of("0123456789", at);
            if (digit != std::string::npos) {
                const size_t end = out.find_first_not_of("0123456789.e-", digit);
                out.replace(digit, end == std::string::npos ? std::string::npos : end - digit,
                            kNumbers[below(sizeof kNumbers / sizeof *kNumbers)]);
            }
            break;
        }
        case 3: { // deep nesting: a closed array member, or unbalanced brackets
            const size_t depth = 1 + below(30000);
            // The closed form ends in a comma, so behind the opening brace it joins the members
            // that follow and the object stays well formed: the depth alone is then put to the
            // test. The other form never closes its brackets.
            if (below(2))
                out.insert(memberAt(out, at), "\"deep\":" + std::string(depth, '[') + "1" + std::string(depth, ']') + ",");
            else
                out.insert(below(2) ? 0 : at, std::string(depth, below(2) ? '[' : '{') + "1");
            break;
        }
        case 4: // a long member name, beyond the cap or within it
            // The comma at the end ties the new member to the one behind it.
            out.insert(memberAt(out, at), "\"" + std::string(below(2) ? 70000 : 1 + below(20000), 'k') + "\":1,");
            break;
        case 5: // invalid or odd UTF-8 and structure bytes
            out.insert(at, kBytes[below(sizeof kBytes / sizeof *kBytes)]);
            break;
        case 6: // a random byte
            if (!out.empty())
                out[below(out.size())] = char(below(256));
            break;
        case 7: // a member repeated
            // Gives -1000 to 999. The cast to int comes before the subtraction, which would wrap
            // around in size_t.
            out.insert(memberAt(out, at), "\"size\":" + std::to_string(int(below(2000)) - 1000) + ",");
            break;
        default: // an embedded zero
            // Built with a count, since a zero given as a C string would insert nothing. Both
            // readers in the test get the text through c_str(), so for them it ends here.
            out.insert(at, std::string(1, '\0'));
            break;
        }
        return out;
    }

    std::mt19937_64 m_random;
};

bool finite(float value)
{
    return std::isfinite(value);
}

bool within(float value, const BrushPreset::ParamRange& limits)
{
    // False for NaN too, since every comparison with NaN is false, so this check also covers a
    // value that is not a number.
    return value >= limits.minimum && value <= limits.maximum;
}

// Checks what must hold for a preset whatever text it was given. Its ASSERTs return from this
// function only, so the caller wraps the call in ASSERT_NO_FATAL_FAILURE.
void expectSound(const BrushPreset& p, const std::string& text)
{
    // Only the first 200 bytes go into the message, as a mutated text can be tens of thousands of
    // bytes long; PrintToString escapes the unprintable ones.
    SCOPED_TRACE(::testing::PrintToString(text.substr(0, 200)));
    for (const auto& entry : p.getExtraParams())
        ASSERT_TRUE(finite(entry.second)) << toStd(entry.first);
    for (size_t i = 0; i < p.getMetaParamCount(); ++i)
        ASSERT_TRUE(finite(p.getMetaParamValueAt(i))) << i;

    // The limits are asked from the preset itself; stroke opacity is held to the flow range.
    ASSERT_TRUE(within(p.getRadius().minimum, p.getRadiusRange()));
    ASSERT_TRUE(within(p.getRadius().maximum, p.getRadiusRange()));
    ASSERT_TRUE(within(p.getFlow().minimum, p.getFlowRange()));
    ASSERT_TRUE(within(p.getFlow().maximum, p.getFlowRange()));
    ASSERT_TRUE(within(p.getStrokeOpacity().minimum, p.getFlowRange()));
    ASSERT_TRUE(within(p.getStrokeOpacity().maximum, p.getFlowRange()));
    ASSERT_TRUE(within(p.getSquish(), {0.01f, 1}));
    ASSERT_TRUE(within(p.getAngle(), BrushPreset::s_ANGLE_RANGE));
    ASSERT_TRUE(within(p.getSubImageOpacity(), BrushPreset::s_OPACITY_RANGE));
    ASSERT_TRUE(finite(p.getSpacingBias()));

    // The values handed to the engine are checked as well, since a calculation on finite inputs
    // can still overflow or divide by zero.
    BrushParameters brush;
    StrokeParameters stroke;
    p.getBrushStrokeParams(brush, stroke);
    for (float value : {brush.minRadius, brush.maxRadius, brush.minOpacity, brush.maxOpacity, brush.hardness,
                        brush.wetness, brush.strength, brush.blending, brush.dilution, stroke.spacingBias,
                        stroke.maxRadius, stroke.minStrokeOpacity, stroke.maxStrokeOpacity, stroke.strokeBlendOpacity,
                        stroke.tiltFactor})
        ASSERT_TRUE(finite(value));
}

// What the library stores: an extra-parameters object and a medium's sliders.
std::string seedText(Mutator& random, Media media, bool meta)
{
    if (!meta)
        return "{\"blending\":0.31999999284744262695,\"dilution\":0.1,\"other\":3,\"persistence\":0.54,"
               "\"strength\":1,\"wetness\":0.5}";
    qo::Reference<BrushPreset> p(new BrushPreset(nullptr));
    p->setMediaType(media);
    for (size_t i = 0; i < p->getMetaParamCount(); ++i) {
        const BrushPreset::ParamRange range = p->getMetaParamRange(i);
        // Picks one of 101 even steps, both ends included: for a range of 0 to 2, a draw of 25
        // gives 0.5.
        p->setMetaParamValueAt(i, range.minimum + (range.maximum - range.minimum) * float(random.below(101)) / 100);
    }
    p->generateMetaParamsJString();
    return toStd(p->getMetaParamsJString());
}

// Each round takes a valid stored text, mutates it, and gives it first to the parser alone and
// then to a preset. A text may be refused or accepted; either way no value that is not finite or
// lies outside its range may come out.
TEST(PresetJsonFuzz, MutatedTextsLeaveSoundPresets)
{
    const unsigned long iterations = environmentNumber("DEVURO_FUZZ_ITERATIONS", 400);
    const unsigned long seed = environmentNumber("DEVURO_FUZZ_SEED", 20240611);
    Mutator random(seed);
    for (unsigned long n = 0; n < iterations; ++n) {
        // Names the failing text. To see it again, run the same seed with at least n + 1
        // iterations: the texts come from one sequence, so a later one cannot be reached without
        // the earlier ones.
        SCOPED_TRACE(::testing::Message() << "seed " << seed << ", text " << n);
        const Media media = kDrivenMedia[random.below(sizeof kDrivenMedia / sizeof *kDrivenMedia)];
        const bool meta = random.below(2) == 1;
        const std::string text = random.mutate(seedText(random, media, meta));

        // The reader alone, on raw bytes.
        std::vector<PresetJson::Member> members;
        if (PresetJson::parse(text.c_str(), members)) {
            for (const PresetJson::Member& member : members)
                ASSERT_TRUE(finite(member.second));
            // What is read is written back and read again unchanged.
            std::vector<PresetJson::Member> again;
            const qoString::IString written = PresetJson::generate(members);
            // An object without members is left out of the round trip.
            if (!members.empty()) {
                ASSERT_TRUE(PresetJson::parse(written, again)) << toStd(written);
                ASSERT_EQ(again.size(), members.size());
                // Values are compared by position and exactly, so writing must keep the order and
                // enough digits to restore each float. Names are not compared.
                for (size_t i = 0; i < members.size(); ++i)
                    ASSERT_EQ(again[i].second, members[i].second);
            }
        } else {
            // A refused text must leave no members behind, not even those read before the error.
            ASSERT_TRUE(members.empty());
        }

        // A preset reading the text from its row, then processed.
        qo::Reference<BrushPreset> p(new BrushPreset(nullptr));
        p->setMediaType(media);
        p->setBlendStyles(Style(random.below(10)), npc::eBlendNormal);
        p->setExtraParam(L"kept", 0.5f, false);
        // Taken after "kept" is set, so that an unchanged map can be told from one the text has
        // replaced or added to.
        const std::map<qoString::IString, float> before = p->getExtraParams();
        const qoString::IString stored(text.c_str(), qoString::UTF8);
        if (meta)
            p->setMetaParamsJString(stored);
        else
            p->setExtraParamsJString(stored);
        // Both parsers run in every round, though only one of the two texts was set from the
        // mutation.
        p->parseExtraParams();
        p->parseMetaParams();
        if (p->getExtraParams() != before) {
            for (const auto& entry : p->getExtraParams())
                ASSERT_TRUE(finite(entry.second));
        }
        // Runs before the check, so that values derived from the sliders are checked too.
        p->processMetaParams();
        ASSERT_NO_FATAL_FAILURE(expectSound(*p, text));
        // Nothing is compared here: generating texts from the resulting values only has to get
        // through.
        p->generateExtraParamsJString();
        p->generateMetaParamsJString();
    }
}

} // namespace
