/*
 * Tests the document model behind the pen readers, its pointer and mutex helpers, and its log.
 * Points go into strokes, strokes into layers and layers into documents, and the bounding box has
 * to follow at each level as elements are added. The log tests need a ScopedCacheFolder in place
 * before the first write, since it decides where the log file lands.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "PenTestSupport.h"
#include "ZizeDocument.h"
#include "ZizeLogger.h"
#include "ZizeSmartPointer.h"
#include "ZizeThreadMutex.h"

namespace {

using Zize::BindingRectangle;
using Zize::Point;

// Prints "minX,minY maxX,maxY". The casts cut off fractions, so this suits whole-number
// coordinates only.
std::string box(const BindingRectangle& r)
{
    return std::to_string(int(r.minX())) + "," + std::to_string(int(r.minY())) + " " + std::to_string(int(r.maxX())) +
           "," + std::to_string(int(r.maxY()));
}

// Everything but x and y is zero, including the third coordinate, which counts in comparisons, and
// the pressure in fourth place.
Point at(double x, double y) { return Point(x, y, 0, 0, 0, 0, 0); }

TEST(PenDocument, StrokeBoxFollowsItsPoints)
{
    struct Case { const char* name; std::vector<Point> points; const char* box; };
    // The first case shows that a box does not grow from the origin: that would give "0,0 5,7" in
    // place of "5,7 5,7". In the second, (2, 9) lowers min x from 5 to 2 and raises max y from 7
    // to 9, while min y 7 and max x 5 stay.
    const Case cases[] = {
        {"first point sets both corners", {at(5, 7)}, "5,7 5,7"},
        {"smaller x and larger y move min x and max y only", {at(5, 7), at(2, 9)}, "2,7 5,9"},
        {"point inside changes nothing", {at(0, 0), at(10, 10), at(4, 6)}, "0,0 10,10"},
        {"negative coordinates", {at(-3, 4), at(8, -2)}, "-3,-2 8,4"},
    };
    for (const Case& c : cases) {
        Zize::Stroke stroke;
        for (const Point& p : c.points)
            stroke.addElement(p);
        EXPECT_EQ(box(stroke.getBindingRectangle()), c.box) << c.name;
    }
}

TEST(PenDocument, LayersAndDocumentsWidenByTheirElementsBoxes)
{
    Zize::Stroke a, b;
    a.addElementAtTail(at(1, 1));
    a.addElementAtTail(at(3, 2));
    b.addElementAtHead(at(-4, 6));
    Zize::Layer layer;
    layer.addElementAtTail(a);
    EXPECT_EQ(box(layer.getBindingRectangle()), "1,1 3,2");
    // The box is a union and does not depend on which end is used: x from -4 to 3, y from 1 to 6.
    // The order of elements does, so b is now in front.
    layer.addElementAtHead(b);
    EXPECT_EQ(box(layer.getBindingRectangle()), "-4,1 3,6");
    ASSERT_EQ(layer.getElements().size(), 2u);
    EXPECT_EQ(box(layer.getElements().front().getBindingRectangle()), "-4,6 -4,6");

    Zize::Layer far;
    Zize::Stroke c;
    c.addElement(at(20, -5));
    far.addElement(c);
    Zize::Document document;
    EXPECT_FALSE(document.m_complete.Get());
    document.addElement(layer);
    document.addElementAtHead(far);
    EXPECT_EQ(box(document.getBindingRectangle()), "-4,-5 20,6");
}

TEST(PenDocument, PointsCompareTheirCoordinatesOnly)
{
    EXPECT_EQ(Point(1, 2, 3, 100, 4, 5, 6), Point(1, 2, 3, 900, -4, -5, 60));
    EXPECT_NE(Point(1, 2, 3, 0, 0, 0, 0), Point(1, 2, 4, 0, 0, 0, 0));
    // A property keeps its value when the new one compares equal.
    Zize::Property<Point> kept(Point(1, 2, 3, 100, 0, 0, 0));
    // Only the pressure differs, the points compare equal, and the assignment is dropped: 100
    // stays. Code that changes nothing but the pressure through a Property therefore loses the
    // change. The next assignment differs in the third coordinate and is taken over whole,
    // pressure included.
    kept = Point(1, 2, 3, 900, 0, 0, 0);
    EXPECT_EQ(kept.Get().m_pressure.Get(), 100u);
    kept = Point(1, 2, 4, 900, 0, 0, 0);
    EXPECT_EQ(kept.Get().m_pressure.Get(), 900u);
}

// Counts its instances, so that a test sees when the shared object goes.
struct Counted
{
    // A plain int is enough, as the threads below copy pointers only and no instance is made or
    // destroyed outside the main thread.
    static int alive;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};
int Counted::alive = 0;

TEST(PenDocument, SharedPointerDeletesWithTheLastCopy)
{
    {
        Zize::SmartPointer<Counted> first(new Counted);
        Zize::SmartPointer<Counted> second(first);
        EXPECT_EQ(first.count(), 2u);
        first.Release();
        EXPECT_EQ(Counted::alive, 1);
        EXPECT_EQ(second.count(), 1u);
        // Releasing a released copy again, or destroying it, touches nothing.
        first.Release();
        EXPECT_EQ(second.count(), 1u);
        Zize::SmartPointer<Counted> third(first);
        EXPECT_EQ(third.get(), nullptr);
        second.Release();
        EXPECT_EQ(Counted::alive, 0);
    }
    // The three pointers have been destroyed by now. Had one of them dropped its share twice, the
    // count would be below 0.
    EXPECT_EQ(Counted::alive, 0);

    Zize::SmartPointer<Counted> shared(new Counted);
    std::vector<std::thread> threads;
    // Four threads make and drop 2 x 2000 copies each, 16000 in total. An increment or decrement
    // lost between threads would leave the count off 1 or delete the object early.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                Zize::SmartPointer<Counted> copy(shared);
                Zize::SmartPointer<Counted> other = copy;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(shared.count(), 1u);
    // Assignment has to give up the old object, the last share of which is held here; otherwise
    // two would be alive.
    shared = Zize::SmartPointer<Counted>(new Counted);
    EXPECT_EQ(Counted::alive, 1);
}

TEST(PenDocument, MutexIsRecursive)
{
    Zize::ThreadMutex mutex;
    EXPECT_TRUE(mutex.Acquire());
    {
        // The same thread takes the mutex a second time, which would block forever if it were not
        // recursive.
        Zize::MutexGuard again(mutex);
    }
    mutex.Release();
    // Another thread gets in only if both holds were released; if one were left, join would never
    // return.
    std::thread other([&] { Zize::MutexGuard guard(mutex); });
    other.join();
}

TEST(PenLog, LinesByLevelInTheCacheFolder)
{
    ScopedCacheFolder cache;
    Zize::Logger::WriteLog("Reader", "read", "fatal thing", Zize::Logger::SEVERE);
    Zize::Logger::WriteLog("Reader", "read", "odd thing", Zize::Logger::WARNING);
    Zize::Logger::WriteLog("Reader", "read", "chatter", Zize::Logger::INFO);
    const std::string text = cache.logText();
    EXPECT_NE(text.find("] SEVERE fatal thing\tReader::read()\n"), std::string::npos) << text;
    EXPECT_NE(text.find("] WARNING odd thing\tReader::read()\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("chatter"), std::string::npos) << text;
    // The pattern expects date and time, then a hexadecimal number, in brackets before the level.
    // It is anchored to the start of the text, so the SEVERE line, written first, must also come
    // first.
    EXPECT_TRUE(std::regex_search(text, std::regex("^\\[\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d\\] "
                                                   "\\[0x[0-9a-f]+\\] SEVERE fatal thing\tReader::read\\(\\)\n")))
        << text;
    EXPECT_EQ(Zize::Logger::FilePath(), cache.logPath());
    EXPECT_NE(access("zize.log", F_OK), 0) << "the log must not land in the working directory";
}

TEST(PenLog, LevelNames)
{
    // Indexed by the level's value. Values outside 0 to 5 give an empty string, not a null
    // pointer, checked with 6 and -1.
    const char* names[] = {"SEVERE", "WARNING", "INFO", "FINE", "FINER", "FINEST", ""};
    for (int level = 0; level <= 6; ++level)
        EXPECT_STREQ(Zize::Logger::LevelToString(Zize::Logger::eLevel(level)), names[level]) << level;
    EXPECT_STREQ(Zize::Logger::LevelToString(Zize::Logger::eLevel(-1)), "");
}

TEST(PenLog, FileStartsAnewOnceItReachedTheCap)
{
    ScopedCacheFolder cache;
    const std::string big(1 << 20, 'x');
    int lines = 0;
    // Each line is 1048576 characters plus its prefix, so starting from no file the tenth write
    // passes 10485760. The limit of 20 ends the test if the file never gets that big.
    while (readFileBytes(cache.logPath()).size() < std::size_t(Zize::Logger::_maxFileSize)) {
        Zize::Logger::WriteLog("Big", "fill", big.c_str(), Zize::Logger::SEVERE);
        ASSERT_LT(++lines, 20);
    }
    EXPECT_EQ(Zize::Logger::_maxFileSize, 10485760);
    // The size counts when a write begins, so the file may exceed the cap until the next line.
    // That line then replaces the old contents, which the small size below shows.
    Zize::Logger::WriteLog("Small", "after", "first of the new file", Zize::Logger::SEVERE);
    const std::string text = cache.logText();
    EXPECT_LT(text.size(), 200u);
    EXPECT_NE(text.find("first of the new file\tSmall::after()"), std::string::npos);
}

} // namespace
