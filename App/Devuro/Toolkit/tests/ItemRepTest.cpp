/*
 * Checks how a layout item rep chooses its current image and colour from those set for its states.
 * Setters and state changes mark the choice as out of date, and the update call then makes it,
 * falling back to the normal look where a state has none of its own. Each table case runs its
 * steps on a new fixture and compares the resulting image, colour, state and dirty flag. The
 * second test covers raw memory images, the tiled flag and the checked cast from the base rep.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "qoUIColor.h"
#include "qoUIGenericLayoutItemRep.h"
#include "qoUIImage.h"
#include "qoUIImageUtil.h"

namespace {

using qoUI::Color;
using qoUI::GenericLayoutItemRep;
using qoUI::Image;
using qoUI::WindowLayoutItemRep;

// A generic rep and the looks it can be given, each known by a name.
struct Fixture
{
    Fixture() : rep(new GenericLayoutItemRep("button.rep")) {}

    // The arguments run normal, over, pressed, disabled. The over image is left out on purpose, so
    // that the cases can exercise the fallback to the normal one.
    void allImages() { rep->setImages(normal.get(), nullptr, pressed.get(), disabled.get()); }
    std::string imageName() const
    {
        // Compares addresses, because the images are all blank 1 x 1 pixels and could not be told
        // apart by content. An image that the fixture did not make shows up as "other".
        const Image* i = rep->currentImage();
        return !i ? "none" : i == normal.get() ? "normal" : i == pressed.get() ? "pressed"
               : i == disabled.get() ? "disabled" : i == spare.get() ? "spare" : "other";
    }
    std::string colorName() const
    {
        const Color* c = rep->currentColor();
        return !c ? "none" : c == red.get() ? "red" : c == green.get() ? "green" : c == blue.get() ? "blue" : "other";
    }

    qo::Reference<Image> normal = qoUIImageUtil::create(1, 1), pressed = qoUIImageUtil::create(1, 1),
                         disabled = qoUIImageUtil::create(1, 1), spare = qoUIImageUtil::create(1, 1);
    qo::Reference<Color> red = Color::fromRGBA(255, 0, 0, 255), green = Color::fromRGBA(0, 255, 0, 255),
                         blue = Color::fromRGBA(0, 0, 255, 255);
    qo::Reference<GenericLayoutItemRep> rep;
};

TEST(GenericLayoutItemRep, StatesPickTheCurrentLook)
{
    const struct
    {
        const char* name;
        // The calls made on a fresh fixture. The fields after it give what must hold once they
        // have run.
        std::function<void(Fixture&)> steps;
        const char* image;
        const char* color;
        WindowLayoutItemRep::EState state;
        bool dirty;
    } cases[] = {
        {"a new rep is dirty and shows nothing", [](Fixture&) {}, "none", "none", WindowLayoutItemRep::kNormal, true},
        {"state images wait for the update",
         [](Fixture& f) { f.allImages(); }, "none", "none", WindowLayoutItemRep::kNormal, true},
        {"the update takes the state's image",
         [](Fixture& f) {
             f.allImages();
             // Setting images does not change what is shown; this call resolves the image for the
             // current state and clears the dirty flag.
             f.rep->update(nullptr);
         },
         "normal", "none", WindowLayoutItemRep::kNormal, false},
        {"over without an over image shows the normal one",
         [](Fixture& f) {
             f.allImages();
             f.rep->update(nullptr);
             // The state becomes over even though the look stays normal, which is why the state
             // and the image are checked separately.
             f.rep->setState(WindowLayoutItemRep::kOver);
             f.rep->update(nullptr);
         },
         "normal", "none", WindowLayoutItemRep::kOver, false},
        {"pressed shows its own image",
         [](Fixture& f) {
             f.allImages();
             // The state changes before the first update, so a single update is enough to show the
             // pressed image.
             f.rep->setState(WindowLayoutItemRep::kPressed);
             f.rep->update(nullptr);
         },
         "pressed", "none", WindowLayoutItemRep::kPressed, false},
        {"disabling",
         [](Fixture& f) {
             f.allImages();
             f.rep->setDisabled(true);
             f.rep->update(nullptr);
         },
         "disabled", "none", WindowLayoutItemRep::kDisabled, false},
        {"enabling a pressed rep leaves it normal",
         [](Fixture& f) {
             f.allImages();
             f.rep->setState(WindowLayoutItemRep::kPressed);
             f.rep->update(nullptr);
             // Enabling sets the state to normal even though the rep was pressed and not disabled,
             // so the pressed state is lost.
             f.rep->setDisabled(false);
             f.rep->update(nullptr);
         },
         "normal", "none", WindowLayoutItemRep::kNormal, false},
        {"no state colour anywhere keeps the colour set by hand",
         [](Fixture& f) {
             // With no state colours at all there is no normal colour to fall back to, so the
             // updates have nothing to put in place of blue.
             f.rep->setColors(nullptr, nullptr, nullptr, nullptr);
             f.rep->setColor(f.blue.get());
             for (auto s :
                  {WindowLayoutItemRep::kOver, WindowLayoutItemRep::kPressed, WindowLayoutItemRep::kDisabled}) {
                 f.rep->setState(s);
                 f.rep->update(nullptr);
             }
         },
         "none", "blue", WindowLayoutItemRep::kDisabled, false},
        {"a state colour replaces it, others fall back to normal",
         [](Fixture& f) {
             // Red is the normal colour and green the one for over. Over replaces the blue set by
             // hand with green, and pressed, having no colour of its own, then falls back to red.
             f.rep->setColors(f.red.get(), f.green.get(), nullptr, nullptr);
             f.rep->setColor(f.blue.get());
             f.rep->setState(WindowLayoutItemRep::kOver);
             f.rep->update(nullptr);
             f.rep->setState(WindowLayoutItemRep::kPressed);
             f.rep->update(nullptr);
         },
         "none", "red", WindowLayoutItemRep::kPressed, false},
        {"the current state again does not mark the rep dirty",
         [](Fixture& f) {
             f.allImages();
             f.rep->update(nullptr);
             f.rep->setImage(f.spare.get());
             // The rep is already in the normal state, so this call must not mark it dirty. If it
             // did, the next update would look up the state's image again and replace the spare
             // one set by hand.
             f.rep->setState(WindowLayoutItemRep::kNormal);
             f.rep->update(nullptr);
         },
         "spare", "none", WindowLayoutItemRep::kNormal, false},
        {"after a reset there is no image; the state colours stay",
         [](Fixture& f) {
             f.allImages();
             f.rep->setColors(f.green.get(), nullptr, nullptr, nullptr);
             f.rep->update(nullptr);
             f.rep->reset();
             f.rep->update(nullptr);
             // Clearing the current colour and marking the rep dirty makes the last update look
             // the colour up anew. Green at the end therefore comes from the state colours, which
             // the reset kept, while the missing image shows that the state images were dropped.
             f.rep->setColor(nullptr);
             f.rep->markDirty();
             f.rep->update(nullptr);
         },
         "none", "green", WindowLayoutItemRep::kNormal, false},
        {"new state images after a reset show again",
         [](Fixture& f) {
             f.allImages();
             f.rep->update(nullptr);
             f.rep->reset();
             f.rep->update(nullptr);
             // The reset does not switch images off for good: a new set is taken up by the next
             // update as usual.
             f.rep->setImages(f.spare.get(), nullptr, nullptr, nullptr);
             f.rep->update(nullptr);
         },
         "spare", "none", WindowLayoutItemRep::kNormal, false},
    };
    for (const auto& c : cases) {
        Fixture f;
        c.steps(f);
        EXPECT_EQ(f.imageName(), c.image) << c.name;
        EXPECT_EQ(f.colorName(), c.color) << c.name;
        EXPECT_EQ(f.rep->state(), c.state) << c.name;
        // Only the first two cases, which never call update, are expected to end dirty.
        EXPECT_EQ(f.rep->isDirty(), c.dirty) << c.name;
    }
}

TEST(GenericLayoutItemRep, MemoryImagesAndKinds)
{
    qo::Reference<Image> source = qoUIImageUtil::create(2, 3);
    qo::Reference<GenericLayoutItemRep> rep(new GenericLayoutItemRep("r"));
    // This form takes raw image memory and wraps it in an image of scale 1. The wrapper is new, so
    // the comparison below is made on the memory it holds.
    rep->setImages(source->memImg(), nullptr, nullptr, nullptr);
    rep->update(nullptr);
    ASSERT_NE(rep->currentImage(), nullptr);
    EXPECT_EQ(rep->currentImage()->memImg(), source->memImg());
    EXPECT_EQ(rep->currentImage()->scaleFactor(), 1.0f);
    rep->setState(WindowLayoutItemRep::kOver);
    // The state's image is looked up at once, without an update, while the current image is still
    // the one chosen before the state changed. They agree because the over state falls back to the
    // normal image.
    EXPECT_EQ(rep->stateImage(), rep->currentImage()) << "no over image: the normal one";

    EXPECT_FALSE(rep->isTiledImage());
    rep->setImageDrawKind(GenericLayoutItemRep::kTiled);
    EXPECT_TRUE(rep->isTiledImage());

    qo::Reference<WindowLayoutItemRep> plain(new WindowLayoutItemRep("plain"));
    EXPECT_EQ(GenericLayoutItemRep::asGenericLayoutItemRep(rep.get()), rep.get());
    // The cast gives null for a rep of the base type and for null itself, so callers can pass
    // either and test the result.
    EXPECT_EQ(GenericLayoutItemRep::asGenericLayoutItemRep(plain.get()), nullptr);
    EXPECT_EQ(GenericLayoutItemRep::asGenericLayoutItemRep(nullptr), nullptr);
    EXPECT_EQ(plain->name(), qoString::CString("plain"));
}

} // namespace
