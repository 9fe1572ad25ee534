// JSON values: the typed lookups, clones that share nothing, dates in both
// string classes under two time zones, and the conversion of answers from
// their text (numbers by their text, duplicate keys, depth and size limits).

#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "TpNetworkSettings.h"
#include "qoMacHTTPConnection.h"
#include "qoMacJSONString.h"

namespace {

using qoString::CString;

// Null means that the text did not convert. The value outlives the response it came in, because
// the caller gets a counted reference of its own.
qo::Reference<qoJSONValue> parsed(const std::string& text)
{
    qo::Reference<qoHTTPResponse> response = qoMacHTTPConnection::parseJSONResponse(text);
    if (!response)
        return nullptr;
    return static_cast<qoJSONHTTPResponse*>(response.get())->value();
}

// The result refers to the object that value holds, so the caller must keep its reference for as
// long as it uses the result.
const qoJSONObject& asObject(const qo::Reference<qoJSONValue>& value)
{
    EXPECT_TRUE(value && value->type() == qoJSONValue::kObject);
    return static_cast<const qoJSONObject&>(*value);
}

// Runs body with TZ set to zone, and the zone as it was afterwards.
template <class Body>
void inZone(const char* zone, Body body)
{
    ScopedEnv tz("TZ", zone);
    tzset();
    body();
    tzset();
}

// A lookup gives its default when the key is missing or the value is of another kind. Both string
// classes count as strings, and a null is treated like a missing key.
TEST(JSONValues, LookupsUseOnlyTheirOwnKind)
{
    qoJSONObject::Members members;
    members[CString("int")] = new qoJSONLongLong(3);
    members[CString("double")] = new qoJSONDouble(3.0);
    members[CString("null")] = new qoJSONNull();
    members[CString("text")] = new qoJSONString(CString("x y"));
    members[CString("mac text")] = new qoMacJSONString(CString("z"));
    members[CString("true")] = new qoJSONBoolean(true);
    const qoJSONObject object(members);

    EXPECT_EQ(object.longLongValueFor(CString("int"), -1), 3);
    EXPECT_EQ(object.doubleValueFor(CString("int"), -1), -1) << "no integer becomes a double";
    EXPECT_EQ(object.doubleValueFor(CString("double"), -1), 3.0);
    EXPECT_EQ(object.longLongValueFor(CString("double"), -1), -1) << "no double becomes an integer";
    EXPECT_EQ(object.longLongValueFor(CString("true"), -1), -1) << "no boolean becomes a number";
    EXPECT_EQ(object.stringValueFor(CString("text"), CString("d")), CString("x y"));
    EXPECT_EQ(object.stringValueFor(CString("mac text"), CString("d")), CString("z"));
    EXPECT_EQ(object.stringValueFor(CString("null"), CString("d")), CString("d"));
    EXPECT_EQ(object.stringValueFor(CString("missing"), CString("d")), CString("d"));
    // The default of 7 comes back only because a null is no string; once there is a string, its
    // own reading counts, even when that fails.
    EXPECT_EQ(object.timeTValueFor(CString("null"), 7), 7);
    EXPECT_EQ(object.timeTValueFor(CString("text"), 7), 0) << "a text that is no date gives 0, not the default";
}

// Builds an array that holds an object that holds a list, changes a clone on all three levels, and
// then checks that the source is as it was.
TEST(JSONValues, ClonesShareNothing)
{
    qoJSONArray::Elements inner;
    inner.append(new qoJSONLongLong(1));
    qoJSONObject::Members members;
    members[CString("list")] = new qoJSONArray(inner);
    qoJSONArray::Elements elements;
    elements.append(new qoJSONObject(members));
    elements.append(new qoMacJSONString(CString("May 04, 2015 13:05:00")));
    const qoJSONArray source(elements);
    // The constructor made its own copy, so a later change to the caller's elements cannot reach
    // the container.
    EXPECT_NE(source.array()[0].get(), elements[0].get()) << "a container copies what it is given";

    qo::Reference<qoJSONValue> copy = source.createClone();
    qoJSONArray& clone = static_cast<qoJSONArray&>(*copy);
    auto& cloneMembers = static_cast<qoJSONObject&>(*clone.array()[0]).map();
    // The deepest change: the clone's inner list now holds 2, and the source's must still hold 1.
    // A clone that copied only the outer containers would share this list and fail below.
    static_cast<qoJSONArray&>(*cloneMembers[CString("list")]).array()[0] = new qoJSONLongLong(2);
    cloneMembers[CString("added")] = new qoJSONNull();
    clone.array().append(new qoJSONBoolean(false));

    // The source still has two elements, although the clone has three by now.
    ASSERT_EQ(source.array().size(), 2);
    const auto& sourceMembers = static_cast<const qoJSONObject&>(*source.array()[0]).map();
    EXPECT_EQ(sourceMembers.size(), 1);
    const auto& list = static_cast<const qoJSONArray&>(*sourceMembers.find(CString("list")).value());
    EXPECT_EQ(static_cast<const qoJSONLongLong&>(*list.array()[0]).value(), 1);
    // The check needs the dynamic type, because both string classes answer to the same lookups.
    EXPECT_NE(dynamic_cast<const qoMacJSONString*>(clone.array()[1].get()), nullptr)
        << "a platform string clones as a platform string";

    // A null reference given to a container becomes a JSON null, so code that walks a container
    // can use each element without a check.
    qoJSONArray::Elements holed;
    holed.append(qo::Reference<qoJSONValue>());
    EXPECT_EQ(qoJSONArray(holed).array()[0]->type(), qoJSONValue::kNull) << "a container holds no null";
}

// Runs both string classes over the same texts. They differ only for the empty text, which gives
// -1 in the portable class and 0 in the platform one.
TEST(JSONValues, DatesReadAsUTCInEveryZone)
{
    // 1430744700 is 16559 days of 86400 seconds plus 47100 seconds, which is 13:05:00. 946684799
    // is the last second before the year 2000 in UTC. Month names may be long or short and in any
    // letter case shown, but a date with no comma is refused.
    const struct { const char* text; int64_t portable; int64_t platform; } cases[] = {
        {"May 04, 2015 13:05:00", 1430744700, 1430744700},
        {"May, 04 2015 13:05:00", 1430744700, 1430744700},
        {"december 31, 1999 23:59:59", 946684799, 946684799},
        {"Jan 01, 1970 00:00:00", 0, 0},
        {"garbage", 0, 0},
        {"May 04 2015 13:05:00", 0, 0},
        {"", -1, 0},
    };
    for (const char* zone : {"Asia/Tokyo", "America/New_York", "UTC"})
        inZone(zone, [&] {
            for (const auto& c : cases) {
                EXPECT_EQ(qoJSONString(CString(c.text)).valueAsTimeT(), c.portable) << zone << ": " << c.text;
                EXPECT_EQ(qoMacJSONString(CString(c.text)).valueAsTimeT(), c.platform) << zone << ": " << c.text;
            }
        });
}

// A number's text decides its kind: plain digits make an integer as long as they fit in 64 bits,
// while a fraction, an exponent or too many digits make a double.
TEST(JSONValues, AnswersConvertByTheTextOfTheirNumbers)
{
    const qo::Reference<qoJSONValue> value = parsed(
        R"({"i":3,"d":3.0,"e":1e2,"neg":-7,"big":123456789012345678901234,"max":9223372036854775807,)"
        R"("s":"\u00e9","dup":1,"dup":"last","t":true,"n":null})");
    const qoJSONObject& object = asObject(value);
    EXPECT_EQ(object.longLongValueFor(CString("i"), 0), 3);
    EXPECT_EQ(object.doubleValueFor(CString("d"), 0), 3.0);
    EXPECT_EQ(object.doubleValueFor(CString("e"), 0), 100.0) << "an exponent makes a double";
    EXPECT_EQ(object.longLongValueFor(CString("neg"), 0), -7);
    EXPECT_EQ(object.doubleValueFor(CString("big"), 0), 1.2345678901234568e23) << "beyond 64 bits: a double";
    EXPECT_EQ(object.longLongValueFor(CString("max"), 0), 9223372036854775807LL);
    EXPECT_EQ(object.stringValueFor(CString("s"), CString()), CString("\xc3\xa9"));
    EXPECT_EQ(object.stringValueFor(CString("dup"), CString()), CString("last")) << "a duplicate key keeps the last";
    // The text has eleven members, but the two named "dup" share one entry.
    EXPECT_EQ(object.map().size(), 10);
    // Strings from an answer are of the platform class, so their dates follow that class's rules.
    EXPECT_NE(dynamic_cast<const qoMacJSONString*>(object.map().find(CString("s")).value().get()), nullptr);
    EXPECT_EQ(object.map().find(CString("t")).value()->type(), qoJSONValue::kBoolean);
    EXPECT_EQ(object.map().find(CString("n")).value()->type(), qoJSONValue::kNull);
}

TEST(JSONValues, AnswersThatDoNotConvert)
{
    // The settings are one object for the whole program, so a cap set here would reach later
    // tests. The copy below is what puts them back.
    TpNetworkSettings& settings = TpNetworkSettings::theOne();
    const TpNetworkSettings saved = settings;
    // A cap of 0 keeps the saved one. The text with the zero byte is given its length of 9, since
    // it would otherwise end at that byte. The text past the cap is 1104 bytes long against 1024.
    const struct { const char* name; std::string text; int64_t cap; } cases[] = {
        {"a bare number", "3", 0},
        {"a bare string", "\"x\"", 0},
        {"trailing text", "{} x", 0},
        {"a zero byte inside", std::string("{\"a\":1}\0{", 9), 0},
        {"unterminated", "{\"a\":", 0},
        {"not UTF-8", "[\"\xff\"]", 0},
        {"past the cap", "[\"" + std::string(1100, 'a') + "\"]", 1024},
        {"nested 513 deep", std::string(513, '[') + std::string(513, ']'), 0},
        {"nested 100000 deep", std::string(100000, '[') + std::string(100000, ']'), 0},
    };
    for (const auto& c : cases) {
        settings.m_jsonCap = c.cap ? c.cap : saved.m_jsonCap;
        EXPECT_FALSE(parsed(c.text)) << c.name;
    }
    // The caps go back before the texts that must convert, so these are read under the ordinary
    // settings.
    settings = saved;
    // Together with the 513 levels refused above, this fixes the limit exactly.
    EXPECT_TRUE(parsed(std::string(512, '[') + std::string(512, ']'))) << "512 levels convert";
    // The parser sees ["[[[[\""]. The escaped quote does not end the string, so a count of
    // brackets that took it for the end would go wrong.
    EXPECT_TRUE(parsed("[\"[[[[\\\"\"]")) << "brackets inside strings are no nesting";
}

} // namespace
