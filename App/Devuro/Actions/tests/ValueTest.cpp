// The value tree: the saturating number conversions as one table, the texts
// of each value kind, dictionary lookups, and who releases what.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "qoArray.h"
#include "qoDictionary.h"
#include "qoImageValue.h"
#include "qoNumberValue.h"
#include "qoStringValue.h"

namespace {

std::string utf8(const qoString::IString& text)
{
    return text.asUTF8();
}

// A number outside the target's range must become the nearest limit and not wrap round, and a
// fraction is cut off toward zero.
TEST(NumberValue, ConvertsFromEveryKindWithSaturation)
{
    using Getter = double (*)(const qoNumberValue&);
    // Each getter widens its result to double, which holds every integer of 32 bits or fewer
    // exactly, so one table serves all the return types.
    const Getter asInt = [](const qoNumberValue& v) { return double(v.intValue()); };
    const Getter asChar = [](const qoNumberValue& v) { return double(v.charValue()); };
    const Getter asShort = [](const qoNumberValue& v) { return double(v.shortValue()); };
    const Getter asUnsignedShort = [](const qoNumberValue& v) { return double(v.unsignedShortValue()); };
    const Getter asUnsignedInt = [](const qoNumberValue& v) { return double(v.unsignedIntValue()); };
    const Getter asBoolean = [](const qoNumberValue& v) { return double(v.booleanValue()); };
    const Getter asDouble = [](const qoNumberValue& v) { return v.doubleValue(); };
    // Some rows rule out a detour through another type. The largest unsigned long would be -1 if
    // read as signed, yet must give the largest int. 4e9 is above the largest int, 2147483647, but
    // fits an unsigned int and is kept. 0.25 is true, so it can't be cut to an integer before it
    // is tested against zero.
    const struct
    {
        const char* name;
        qoNumberValue value;
        Getter get;
        double expected;
    } cases[] = {
        {"real 3e10 to int is the largest int", qoNumberValue(3e10), asInt, 2147483647.0},
        {"real -3e10 to int is the smallest int", qoNumberValue(-3e10), asInt, -2147483648.0},
        {"real -2.9 to int truncates toward zero", qoNumberValue(-2.9), asInt, -2},
        {"real not a number to int is 0", qoNumberValue(std::nan("")), asInt, 0},
        {"signed -5 to unsigned int is 0", qoNumberValue(-5), asUnsignedInt, 0},
        {"real -0.5 to unsigned int is 0", qoNumberValue(-0.5), asUnsignedInt, 0},
        {"unsigned 200 to char is 127", qoNumberValue(200u), asChar, 127},
        {"signed -200 to char is -128", qoNumberValue(-200), asChar, -128},
        {"real -1e9 to short is -32768", qoNumberValue(-1e9), asShort, -32768},
        {"signed 70000 to unsigned short is 65535", qoNumberValue(70000), asUnsignedShort, 65535},
        {"unsigned with the top bit set to int is the largest int",
         qoNumberValue(std::numeric_limits<unsigned long>::max()), asInt, 2147483647.0},
        {"unsigned 4e9 to unsigned int is kept", qoNumberValue(4000000000ul), asUnsignedInt, 4e9},
        {"boolean true to char is 1", qoNumberValue(true), asChar, 1},
        {"boolean true to double is 1", qoNumberValue(true), asDouble, 1},
        {"real 0 is false", qoNumberValue(0.0), asBoolean, 0},
        {"real 0.25 is true", qoNumberValue(0.25), asBoolean, 1},
        {"signed -1 is true", qoNumberValue(-1), asBoolean, 1},
    };
    // A failed row is reported by its name and the remaining rows still run.
    for (const auto& c : cases)
        EXPECT_EQ(c.get(c.value), c.expected) << c.name;
}

// The argument's type decides the kind, not its value: 3 is signed as a long and unsigned as an
// unsigned long.
TEST(NumberValue, KindFollowsTheTypeItIsMadeFrom)
{
    EXPECT_EQ(qoNumberValue(true).kind(), qoNumberValue::kBoolean);
    EXPECT_EQ(qoNumberValue(1.5f).kind(), qoNumberValue::kReal);
    EXPECT_EQ(qoNumberValue(char(3)).kind(), qoNumberValue::kSigned);
    EXPECT_EQ(qoNumberValue(short(3)).kind(), qoNumberValue::kSigned);
    EXPECT_EQ(qoNumberValue(3l).kind(), qoNumberValue::kSigned);
    // An unsigned short promotes to int, so it needs a constructor of its own to count as
    // unsigned.
    EXPECT_EQ(qoNumberValue((unsigned short)3).kind(), qoNumberValue::kUnsigned);
    EXPECT_EQ(qoNumberValue(3ul).kind(), qoNumberValue::kUnsigned);
}

TEST(Values, DescribeThemselvesInText)
{
    EXPECT_EQ(utf8(qoNumberValue(true).stringValue()), "true");
    EXPECT_EQ(utf8(qoNumberValue(false).stringValue()), "false");
    // Twenty significant digits show the double nearest to 0.1. Seventeen are enough to read any
    // double back exactly.
    EXPECT_EQ(utf8(qoNumberValue(0.1).stringValue()), "0.10000000000000000555");
    EXPECT_EQ(utf8(qoNumberValue(-42).stringValue()), "-42");
    // The largest 64-bit unsigned value; printed as signed it would be -1.
    EXPECT_EQ(utf8(qoNumberValue(18446744073709551615ul).stringValue()), "18446744073709551615");
    EXPECT_EQ(utf8(qoStringValue(L" as is ").stringValue()), " as is ");

    // Without pixels the size reads as 0 by 0. Only the part in braces is checked here and for the
    // other two values below, so the rest of their texts may change.
    qoImageValue none(nullptr);
    EXPECT_NE(utf8(none.stringValue()).find("{width=0 height=0}"), std::string::npos);
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(3, 2, 1, 4), ilUChar, ilInterleaved));
    qoImageValue held(image.get());
    EXPECT_NE(utf8(held.stringValue()).find("{width=3 height=2}"), std::string::npos);

    qoArray array;
    // A null entry counts like any other.
    array.addValue(nullptr);
    EXPECT_NE(utf8(array.stringValue()).find("{1 entries}"), std::string::npos);
}

// The lookups by kind give null when the key holds a value of another class, while the string
// lookup takes the text of a number too.
TEST(Dictionary, LooksValuesUpByKindAndKeepsCodePointOrder)
{
    qoDictionary d;
    d.setValueForKey(L"seven", new qoNumberValue(7));
    d.setValueForKey(L"text", new qoStringValue(L"words"));
    d.setValueForKey(L"list", new qoArray);
    d.setValueForKey(L"nothing", nullptr);
    EXPECT_EQ(utf8(d.stringValueForKey(L"seven")), "7") << "a number gives its digits";
    // An absent key and a key that holds null both give the empty text.
    EXPECT_EQ(utf8(d.stringValueForKey(L"absent")), "");
    EXPECT_EQ(utf8(d.stringValueForKey(L"nothing")), "");
    EXPECT_NE(d.numberValueForKey(L"seven"), nullptr);
    EXPECT_EQ(d.numberValueForKey(L"text"), nullptr) << "another class";
    EXPECT_EQ(d.arrayForKey(L"seven"), nullptr);
    EXPECT_NE(d.arrayForKey(L"list"), nullptr);
    EXPECT_EQ(d.dictionaryForKey(L"list"), nullptr);
    // The key that holds null is an entry too, which makes 4.
    EXPECT_EQ(d.count(), 4);

    qoDictionary order;
    // Stored out of order on purpose, as the enumeration below must sort them itself.
    for (const wchar_t* key : {L"b", L"\u00e9", L"ab", L"a", L"B", L""})
        order.setValueForKey(key, nullptr);
    std::string keys;
    qoDictionary::Enumerator entries = order.enumerator();
    qoString::IString key;
    qoValue* value = nullptr;
    while (entries.next(key, value))
        keys += "[" + utf8(key) + "]";
    EXPECT_EQ(keys, "[][B][a][ab][b][\u00e9]");
}

// A value that counts its destruction.
struct Probe : qoValue
{
    // Keeps a reference to the caller's counter, which must therefore outlive the probe.
    explicit Probe(int& destroyed) : m_destroyed(destroyed) {}
    ~Probe() override { ++m_destroyed; }
    qoString::IString stringValue() const override { return L"probe"; }
    int& m_destroyed;
};

// Values count their references: each container entry holds one, and the value is destroyed when
// the last is given up.
TEST(Values, ContainersReleaseWhatTheyHoldExactlyOnce)
{
    int destroyed = 0;
    {
        qoDictionary d;
        Probe* first = new Probe(destroyed);
        d.setValueForKey(L"k", first);
        // The same value again: if the dictionary gave up the old reference before taking the new
        // one, the count would reach zero and destroy the value being stored.
        d.setValueForKey(L"k", first);
        EXPECT_EQ(destroyed, 0) << "storing what the key holds keeps it";
        d.setValueForKey(L"k", new Probe(destroyed));
        EXPECT_EQ(destroyed, 1) << "the replaced value goes";
    }
    // Counts both probes: the one replaced earlier and the one held at the end.
    EXPECT_EQ(destroyed, 2) << "the dictionary releases its value";

    destroyed = 0;
    Probe* shared = new Probe(destroyed);
    // The count goes from 1 here to 3 with the two entries of the array, back to 1 when the array
    // goes, and to 0 at the release below. Without this reference the probe would be destroyed
    // together with the array.
    shared->retain(); // the creator keeps a reference of its own
    {
        qoArray a;
        a.addValue(shared);
        a.addValue(shared);
    }
    EXPECT_EQ(destroyed, 0) << "the creator still holds it";
    shared->release();
    EXPECT_EQ(destroyed, 1);
}

} // namespace
