/*
 * Checks what Stamp stores, what it reports and which objects it keeps alive. ChangeLog attaches
 * to a stamp and writes down lastChange() at each notice, so a test can compare whole sequences of
 * codes. The value tests use a new stamp per case, while the notice test runs its steps on a
 * single stamp and depends on their order. Reference counts show when the stamp takes and gives up
 * the images and the profile.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Poly1D.h"
#include "SolidProfile.h"
#include "Stamp.h"
#include "ilConstImg.h"

namespace {

// Records the change code of every notice from the stamp it watches.
struct ChangeLog : Observer
{
    // Holds a plain reference and detaches in its destructor, so a log must be destroyed before
    // its stamp; declaring it after the stamp ensures that.
    explicit ChangeLog(Stamp& s) : stamp(s) { stamp.attach(this); }
    ~ChangeLog() override { stamp.detach(this); }
    // A notice sent without a new code records the code of the previous change again.
    void update(Observable*) override { codes.push_back(stamp.lastChange()); }

    Stamp& stamp;
    std::vector<int> codes;
};

qo::Reference<ImagePaintObj> makeImage()
{
    return qo::Reference<ImagePaintObj>(new ImagePaintObj(new ilConstImg(), false));
}

} // namespace

TEST(Stamp, Defaults)
{
    const qo::Reference<Stamp> stamp(new Stamp);
    EXPECT_EQ(stamp->radius(), 5.0f);
    EXPECT_EQ(stamp->opacity(), 1.0f);
    EXPECT_EQ(stamp->squish(), 1.0f);
    EXPECT_EQ(stamp->maxRadius(), 511.0f);
    EXPECT_TRUE(stamp->quantize());
    // Compares the functions by value, since the stamp creates its own Poly1D.
    EXPECT_TRUE(*stamp->profile() == Poly1D(1, 0, 1.42525f, -7.01f, 4.587f));
    EXPECT_EQ(stamp->stampMask(), nullptr);
    ASSERT_NE(stamp->source(), nullptr);
    const qo::Reference<ilImage> source = stamp->source()->image(0, 0);
    ASSERT_TRUE(source);
    const ilPixel& black = source->getFill();
    EXPECT_EQ(black.getNumChans(), 4);
    EXPECT_EQ(black.getData()[3], 255);
    EXPECT_EQ(black.getData()[0], 0);
}

TEST(Stamp, RadiusAndOpacityQuantisation)
{
    // Worked values: 3.03125 * 16 = 48.5, and std::round takes halves away from zero, so 49 / 16 =
    // 3.0625. For opacity, 0.3 * 256 = 76.8 becomes 77 / 256. Radius 0 turns into 0.01, which is
    // 0.16 sixteenths and rounds back to 0.
    struct Case { const char* name; bool quantize; bool isRadius; float value; float stored; };
    const Case cases[] = {
        {"radius above 511 quantised", true, true, 600, 511},
        {"radius above 511 not quantised", false, true, 600, 600},
        {"radius to sixteenths: 3.03 is 48.48/16", true, true, 3.03f, 3.0f},
        {"radius half a sixteenth rounds up", true, true, 3.03125f, 3.0625f},
        {"radius 0 becomes 0.01, then sixteenths", true, true, 0, 0},
        {"radius 0 not quantised", false, true, 0, 0.01f},
        {"negative radius", false, true, -4, 0.01f},
        {"NaN radius", false, true, NAN, 0.01f},
        {"opacity to 1/256", true, false, 0.3f, 77.0f / 256},
        {"opacity above 1", true, false, 1.5f, 1},
        {"opacity below 0", true, false, -0.5f, 0},
        {"NaN opacity", true, false, NAN, 0},
        {"opacity not quantised", false, false, 0.3f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qo::Reference<Stamp> stamp(new Stamp);
        // Has to come before the value: the flag acts only inside the setters and does not round
        // what is already stored.
        stamp->set_quantize(c.quantize);
        if (c.isRadius) {
            stamp->set_radius(c.value);
            EXPECT_EQ(stamp->radius(), c.stored);
        } else {
            stamp->set_opacity(c.value);
            EXPECT_EQ(stamp->opacity(), c.stored);
        }
    }
}

TEST(Stamp, ChangeNotices)
{
    const qo::Reference<Stamp> stamp(new Stamp);
    const qo::Reference<ImagePaintObj> mask = makeImage();
    const qo::Reference<GenericFunction> profile(new SolidProfile(0.5f));
    ChangeLog log(*stamp);

    // Each step, and the codes it reports.
    struct Step { const char* name; void (*apply)(Stamp&, ImagePaintObj*, GenericFunction*); std::vector<int> codes; };
    // The codes are the numeric values of Stamp::Change. Steps that expect none rely on the state
    // left by earlier ones: 7.01 * 16 = 112.16 rounds to 112, which is the radius 7 already set.
    // The colour step expects 3 because set_color() leaves lastChange() at the kSource of the step
    // before. The lambdas capture nothing, as they must convert to plain function pointers, so the
    // mask and the profile come in as arguments.
    const Step steps[] = {
        {"opacity", [](Stamp& s, ImagePaintObj*, GenericFunction*) { s.set_opacity(0.5f); }, {8}},
        {"the same opacity again", [](Stamp& s, ImagePaintObj*, GenericFunction*) { s.set_opacity(0.5f); }, {}},
        {"radius", [](Stamp& s, ImagePaintObj*, GenericFunction*) { s.set_radius(7); }, {1}},
        {"the same radius after quantising", [](Stamp& s, ImagePaintObj*, GenericFunction*) { s.set_radius(7.01f); }, {}},
        {"squish clamped", [](Stamp& s, ImagePaintObj*, GenericFunction*) { s.set_squish(-3); }, {9}},
        {"squish already -1", [](Stamp& s, ImagePaintObj*, GenericFunction*) { s.set_squish(-1); }, {}},
        {"angle", [](Stamp& s, ImagePaintObj*, GenericFunction*) { s.set_angle(30); }, {10}},
        {"method", [](Stamp& s, ImagePaintObj*, GenericFunction*) { s.set_method(2); }, {7}},
        {"source offset", [](Stamp& s, ImagePaintObj*, GenericFunction*) { s.set_source_offset(1, 2); }, {12}},
        {"same source offset", [](Stamp& s, ImagePaintObj*, GenericFunction*) { s.set_source_offset(1, 2); }, {}},
        {"profile", [](Stamp& s, ImagePaintObj*, GenericFunction* p) { s.set_profile(p); }, {2}},
        {"same profile", [](Stamp& s, ImagePaintObj*, GenericFunction* p) { s.set_profile(p); }, {}},
        {"null profile keeps the current", [](Stamp& s, ImagePaintObj*, GenericFunction*) { s.set_profile(nullptr); }, {}},
        {"profile type is silent",
         [](Stamp& s, ImagePaintObj*, GenericFunction*) { s.set_profile_type(BrushProfile::eSharp); }, {}},
        {"max radius is silent", [](Stamp& s, ImagePaintObj*, GenericFunction*) { s.setMaxRadius(64); }, {}},
        {"stamp mask", [](Stamp& s, ImagePaintObj* m, GenericFunction*) { s.set_stamp_mask(m); }, {5}},
        {"the same mask is reported too", [](Stamp& s, ImagePaintObj* m, GenericFunction*) { s.set_stamp_mask(m); }, {5}},
        {"the mask's own change", [](Stamp&, ImagePaintObj* m, GenericFunction*) { m->notify(); }, {5}},
        {"source", [](Stamp& s, ImagePaintObj* m, GenericFunction*) { s.set_source(m); }, {3}},
        {"colour: a notice without a code", [](Stamp& s, ImagePaintObj*, GenericFunction*) { s.set_color(1, 0, 0, 1); }, {3}},
        {"two suspensions, two resumes: one notice",
         [](Stamp& s, ImagePaintObj*, GenericFunction*) {
             // The suspend counter reaches 2, so both changes are only counted. The first resume
             // brings it to 1 and stays silent; the second brings it to 0 and reports kResumed.
             s.SuspendNotifies();
             s.SuspendNotifies();
             s.set_opacity(0.25f);
             s.set_radius(9);
             s.ResumeNotifies();
             s.ResumeNotifies();
         },
         {13}},
        {"colour while suspended is still told",
         [](Stamp& s, ImagePaintObj*, GenericFunction*) {
             s.SuspendNotifies();
             // Notifies at once, and the code seen is the 13 left from the previous step. The
             // second 13 comes from the resume.
             s.set_color(0, 1, 0, 1);
             s.ResumeNotifies();
         },
         {13, 13}},
        {"a resume too many is ignored",
         [](Stamp& s, ImagePaintObj*, GenericFunction*) {
             // The counter falls to -1 and is set back to 0 without a notice; otherwise the angle
             // change below would only be counted.
             s.ResumeNotifies();
             s.set_angle(45);
         },
         {10}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Keeps only the codes of the current step, while the stamp's state carries over.
        log.codes.clear();
        step.apply(*stamp, mask.get(), profile.get());
        EXPECT_EQ(log.codes, step.codes);
    }
    // The two are the opacity and the radius changed under the double suspension. Resuming does
    // not reset the count, and set_color() does not add to it.
    EXPECT_EQ(stamp->pending(), 2);
    EXPECT_EQ(stamp->profile(), profile.get());
    // Shows that the silent setter did store its value.
    EXPECT_EQ(stamp->profileType(), BrushProfile::eSharp);
}

TEST(Stamp, ColourBecomesAConstantSource)
{
    const qo::Reference<Stamp> stamp(new Stamp);
    // Out-of-range parts are clamped, 2 to 1 and -1 to 0. The byte for 0.5 is 0.5 * 255 + 0.5 =
    // 128.
    stamp->set_color(0.5f, 2, -1, 1);
    float r, g, b, a;
    stamp->color(r, g, b, a);
    EXPECT_EQ(r, 0.5f);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(a, 1);
    const ilPixel& value = stamp->source()->image(0, 0)->getFill();
    // The pixel bytes run r, g, b, a, the reverse of the order in which the stamp stores its
    // floats.
    const unsigned char expected[4] = {128, 255, 0, 255};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(value.getData()[i], expected[i]) << "byte " << i;
}

TEST(Stamp, HoldsAndReleasesWhatItObserves)
{
    const qo::Reference<ImagePaintObj> mask = makeImage(), source = makeImage();
    const qo::Reference<GenericFunction> profile(new SolidProfile(0.5f));
    {
        const qo::Reference<Stamp> stamp(new Stamp);
        stamp->set_stamp_mask(mask.get());
        stamp->set_source(source.get());
        stamp->set_profile(profile.get());
        // One reference is held by the test and one by the stamp.
        EXPECT_EQ(mask->ref_count(), 2);
        EXPECT_EQ(source->ref_count(), 2);
        EXPECT_EQ(profile->ref_count(), 2);
        // The mask now fills both roles and is counted once for each, giving 3 with the test's own
        // reference, while the old source is released at once.
        stamp->set_source(mask.get());
        EXPECT_EQ(source->ref_count(), 1);
        EXPECT_EQ(mask->ref_count(), 3);
    }
    // The stamp has been destroyed here; its destructor gave up the mask in both roles and
    // detached from it each time.
    EXPECT_EQ(mask->ref_count(), 1);
    EXPECT_EQ(profile->ref_count(), 1);
    mask->notify(); // no stamp left to tell
}
