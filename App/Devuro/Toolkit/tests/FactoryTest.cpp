/*
 * Checks that one factory at a time can be installed as the shared instance, that the base factory
 * creates no platform objects, and that cursors are cached by name. The installed instance is
 * global state, so the fixture clears it before each test, and a factory's lifetime decides how
 * long it stays installed. The cursor test asks for the same cursors repeatedly and then empties
 * the cache through the factory's exit call.
 */
#include <gtest/gtest.h>

#include "TestFactory.h"
#include "qoUIError.h"
#include "qoUIFactory.h"

namespace {

using qoUI::Cursor;
using qoUI::Factory;

class FactoryTest : public testing::Test
{
protected:
    // Starts from no installed factory, whatever ran earlier in the process; otherwise
    // constructing an installing factory here would throw.
    void SetUp() override { Factory::resetInstance(); }
};

TEST_F(FactoryTest, OneFactoryIsInstalled)
{
    EXPECT_EQ(Factory::getInstance(), nullptr);
    {
        TestFactory first;
        EXPECT_EQ(Factory::getInstance(), &first);
        // Construction itself throws, so no second object exists whose destructor could remove the
        // first factory.
        EXPECT_THROW(TestFactory second, qoUI::ImplError);
        EXPECT_THROW(Factory(true), qoUI::ImplError);
        EXPECT_EQ(Factory::getInstance(), &first) << "the first stays installed";
        {
            // Passing false builds a factory without installing it, so it may coexist with the
            // installed one, and its destruction at the end of this block must leave that one in
            // place.
            Factory bystander(false);
            EXPECT_EQ(Factory::getInstance(), &first);
        }
        EXPECT_EQ(Factory::getInstance(), &first) << "a factory never installed uninstalls nothing";
    }
    EXPECT_EQ(Factory::getInstance(), nullptr);
}

TEST_F(FactoryTest, TheBaseFactoryMakesNothing)
{
    Factory base(true);
    EXPECT_EQ(base.fakeMainWindow(), nullptr);
    EXPECT_EQ(base.fakeScreen(), nullptr);
    EXPECT_EQ(base.realizePanelWindow(nullptr), nullptr);
    EXPECT_EQ(base.realizeTimer(nullptr), nullptr);
    EXPECT_EQ(base.realizeCursor(nullptr), nullptr);
    EXPECT_EQ(base.realizeEditBox(nullptr), nullptr);
    EXPECT_EQ(base.realizeVideoPlayer(nullptr), nullptr);
    EXPECT_EQ(base.realizeWebBrowser(nullptr), nullptr);
}

TEST_F(FactoryTest, KindCursorsAreNamedAndCached)
{
    const struct
    {
        Cursor::ECursorKind kind;
        const wchar_t* name;
    } kinds[] = {
        {Cursor::kArrow, L"com.brvk.ikz.cursors.arrow"},
        {Cursor::kCross, L"com.brvk.ikz.cursors.cross"},
        {Cursor::kIBeam, L"com.brvk.ikz.cursors.ibeam"},
        {Cursor::kPointHand, L"com.brvk.ikz.cursors.pointHand"},
        {Cursor::kLeftRightResize, L"com.brvk.ikz.cursors.leftRightResize"},
        {Cursor::kUpDownResize, L"com.brvk.ikz.cursors.upDownResize"},
        {Cursor::kCustom, L""},
        {Cursor::kMemImage, L""},
        {Cursor::kDont, L"com.brvk.ikz.cursors.dont"},
    };
    Factory factory(true);
    for (const auto& k : kinds) {
        const qoString::IString name(k.name);
        EXPECT_EQ(Cursor::name(k.kind), name) << k.kind;
        Cursor* cursor = factory.createCursor(k.kind);
        // A kind with an empty name has nothing to be cached under, so no cursor is expected and
        // the cache checks below are skipped.
        if (name.isEmpty()) {
            EXPECT_EQ(cursor, nullptr) << k.kind;
            continue;
        }
        ASSERT_NE(cursor, nullptr) << k.kind;
        EXPECT_EQ(cursor->kind(), k.kind);
        EXPECT_EQ(cursor->getCursorName(), name);
        EXPECT_FALSE(cursor->isValid()) << "valid only once the platform loads it";
        EXPECT_EQ(factory.createCursor(k.kind), cursor) << "the same kind twice is one cursor";
        EXPECT_EQ(factory.getCursor(name), cursor);
    }
    // A value outside the enumeration gives an empty name instead of failing.
    EXPECT_EQ(Cursor::name(Cursor::ECursorKind(42)), qoString::IString());

    Cursor* file = factory.createCursor(L"grip.png", qoLinear::Tuple2(3, 4));
    // The resource name alone is the cache key. The second request's hotspot (9, 9) is ignored and
    // the cursor keeps (3, 4) from the first.
    EXPECT_EQ(factory.createCursor(L"grip.png", qoLinear::Tuple2(9, 9)), file);
    EXPECT_EQ(file->getResourceName(), qoString::IString(L"grip.png"));
    EXPECT_EQ(file->getHotspot(), qoLinear::Tuple2(3, 4));

    // Holding a reference keeps the old cursor alive after the cache drops it. Without it the new
    // cursor could be allocated at the same address, and the comparison of pointers at the end
    // would fail by chance.
    qo::Reference<Cursor> kept = factory.createCursor(Cursor::kArrow);
    factory.onExit();
    EXPECT_EQ(factory.getCursor(L"com.brvk.ikz.cursors.arrow"), nullptr);
    EXPECT_EQ(factory.getCursor(L"grip.png"), nullptr);
    EXPECT_NE(factory.createCursor(Cursor::kArrow), kept.get()) << "a new one after the cache was emptied";
}

} // namespace
