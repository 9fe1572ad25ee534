/*
 * Checks how qoUtil::Error builds, compares and copies a code with an optional message. Byte and
 * wide formats must lead to the same text, a null or empty format gives no message, and a format
 * that cannot be expanded is kept as it stands. Two tests run tables of cases, and the last one
 * checks that copies keep their text after the original has been destroyed.
 */
#include "qoUtilError.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using qoUtil::Error;

// The typed null pointers select the byte or the wide format; a bare nullptr would fit both.
const char* const kNoBytes = nullptr;
const wchar_t* const kNoWide = nullptr;

TEST(Error, Equality)
{
    struct Case {
        const char* name;
        Error a, b;
        bool equal;
    } cases[] = {
        {"default and code 0 with an empty format", Error(), Error(0, ""), true},
        {"equal codes, null and empty formats", Error(3, kNoBytes), Error(3, L""), true},
        {"different codes", Error(1, kNoBytes), Error(2, kNoBytes), false},
        {"a message against none", Error(1, "disk full"), Error(1, ""), false},
        {"none against a message", Error(1, kNoWide), Error(1, L"disk full"), false},
        {"equal texts from byte and wide formats", Error(4, "file %d of %s", 7, "ten"),
         Error(4, L"file %d of %s", 7, "ten"), true},
        {"different texts", Error(4, "file %d", 7), Error(4, "file %d", 8), false},
        {"equal texts, different codes", Error(4, "x"), Error(5, "x"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing in both directions catches an operator that looks at the message of one side
        // only.
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(Error, Messages)
{
    // A lone surrogate has no UTF-8 form, so it cannot be formatted.
    const wchar_t unformattable[] = {L'a', static_cast<wchar_t>(0xD800), 0};
    struct Case {
        const char* name;
        Error error;
        int code;
        std::string message;
    } cases[] = {
        {"no error", Error(), 0, ""},
        {"empty format gives no message", Error(9, ""), 9, ""},
        {"byte format with byte arguments", Error(2, "Cannot open %s: %s", "a.txt", "denied"), 2,
         "Cannot open a.txt: denied"},
        {"wide format with a wide argument", Error(5, L"%S bytes left", L"12"), 5,
         "12 bytes left"},
        {"plain text", Error(1, "The pthread condition being destroyed is in use."), 1,
         "The pthread condition being destroyed is in use."},
        {"a format that cannot be expanded is kept", Error(6, L"Bad name %S", unformattable), 6,
         "Bad name %S"},
        {"a byte format that cannot be expanded is kept", Error(6, "Bad name %ls", unformattable), 6,
         "Bad name %ls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.error.code(), c.code);
        // Building a string compares the contents and not the pointers. It also needs message() to
        // be non-null, even for an error without a message.
        EXPECT_EQ(std::string(c.error.message()), c.message);
    }
}

TEST(Error, CopiesOwnTheirMessages)
{
    // Kept on the heap so that it can be destroyed before the copies are read; a copy sharing its
    // text would then point to freed memory.
    auto original = std::make_unique<Error>(7, "lost %d pages", 3);
    Error copy(*original);
    Error assigned;
    assigned = *original;
    original.reset();
    EXPECT_STREQ(copy.message(), "lost 3 pages");
    EXPECT_STREQ(assigned.message(), "lost 3 pages");
    EXPECT_EQ(copy, assigned);

    Error& self = assigned;
    // An assignment that released the old text before copying would lose it here, since both sides
    // are the same object.
    assigned = self;
    EXPECT_STREQ(assigned.message(), "lost 3 pages") << "self-assignment keeps the message";

    // Replaces a message with none: the old text must go, and the result equals an error built
    // from an empty format.
    assigned = Error(8, kNoBytes);
    EXPECT_EQ(assigned.code(), 8);
    EXPECT_STREQ(assigned.message(), "");
    EXPECT_EQ(assigned, Error(8, ""));
}

} // namespace
