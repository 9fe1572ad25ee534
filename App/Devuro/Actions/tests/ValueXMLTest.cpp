// The XML form of values: every kind written and read back, the exact text
// of a small tree, how element texts read, each reader error, the nesting
// limit, and image attachments that stay inside the recording's folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>

#include "RunProgram.h"
#include "ValueCompare.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoImageValue.h"
#include "qoNumberValue.h"
#include "qoSAXAttributes.h"
#include "qoSAXXMLReader.h"
#include "qoStringValue.h"
#include "qoValueXMLContentHandler.h"
#include "qoValueXMLWriter.h"
#include "qoXMLFileWriter.h"

namespace {

qoString::IString wide(const std::string& text)
{
    return qoString::IString(text.c_str(), qoString::UTF8);
}

std::string utf8(const qoString::IString& text)
{
    return text.asUTF8();
}

// A picture with colour in every channel, premultiplied.
qo::Reference<ilVQMemoryImg> picture(int width, int height, int seed)
{
    // Four channels of one byte each, interleaved, so each pixel takes four bytes and the pointer
    // moves on by 4.
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    unsigned char* p = image->getData();
    for (int i = 0; i < width * height; ++i, p += 4) {
        // The seed shifts the first two channels, so that pictures made with different seeds
        // differ: the first pixel starts with 1, 2 for seed 1 and with 9, 18 for seed 9.
        p[0] = static_cast<unsigned char>(i * 7 + seed);
        p[1] = static_cast<unsigned char>(i * 13 + 2 * seed);
        p[2] = static_cast<unsigned char>(255 - i * 3);
        // Fully opaque, since a premultiplied colour may not exceed its alpha; this leaves the
        // colours free to take any value.
        p[3] = 255;
    }
    return image;
}

struct Read
{
    bool ok;
    std::string message;
    qoValueOwner<qoValue> value;
};

// Parses the text and returns the outcome, the handler's message and the value. The default folder
// doesn't exist, so only a test that reads images has to name one.
Read readValue(const std::string& xml, const std::string& folder = "/nonexistent")
{
    // Declared before the handler that is given it, and so destroyed after it.
    const qoValueXML::AttachmentsHandler attachments(wide(folder));
    qoValueXML::ContentHandler handler(attachments);
    const std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    reader->contentHandler = &handler;
    const bool ok = reader->parseString(wide(xml));
    // The handler ends with this function, so the value is taken out of it and passes to the
    // caller.
    return {ok, utf8(handler.message), handler.takeValue()};
}

// The value's element as the writer puts it in a file of folder.
std::string writtenText(qoValue* value, const std::string& folder, bool* ok = nullptr)
{
    // Goes through a real file, value.xml, in the folder that also receives the image files; a
    // caller that reads images back must pass the same folder to readValue.
    qoValueXML::AttachmentsHandler attachments(wide(folder));
    const std::string path = folder + "/value.xml";
    {
        qoXML::XMLFileWriter writer;
        writer.open(wide(path));
        writer.beginDocument();
        const bool written = qoValueXML::writeValue(writer, attachments, value);
        if (ok)
            *ok = written;
        // Closed, and the writer destroyed, before the file is read below, so that nothing written
        // is still held back.
        writer.close();
    }
    const std::vector<unsigned char> bytes = readFileBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    // Drops the first line, which comes from beginDocument and not from the value. If there were
    // no line break, npos + 1 would be 0 and the whole text would be kept.
    return text.substr(text.find('\n') + 1);
}

TEST(ValueXML, EveryKindComesBackAsItWasWritten)
{
    TestFolder folder;
    qoValueOwner<qoDictionary> d(new qoDictionary);
    // White space at the ends, and in the next entry nothing but white space, must not be trimmed.
    d->setValueForKey(L"spaced", new qoStringValue(L"  leading and trailing\t"));
    d->setValueForKey(L"blanks", new qoStringValue(L"   "));
    d->setValueForKey(L"empty", new qoStringValue(L""));
    // Characters that are markup in XML, an entity that must not be resolved one time too many,
    // and a line break.
    d->setValueForKey(L"escaped", new qoStringValue(L"<a href=\"x\">&amp;</a>\nline"));
    d->setValueForKey(L"yes", new qoNumberValue(true));
    d->setValueForKey(L"no", new qoNumberValue(false));
    d->setValueForKey(L"tenth", new qoNumberValue(0.1));
    d->setValueForKey(L"tiny", new qoNumberValue(-2.5e-300));
    // Widened to a double, about 12.30000019, and that value must come back, not 12.3.
    d->setValueForKey(L"float", new qoNumberValue(12.3f));
    // A signed number has to be negative in this test: a signed 7 would read back as unsigned 7,
    // which the comparison reports as different. The entry 1 in the list is made from 1u for the
    // same reason.
    d->setValueForKey(L"negative", new qoNumberValue(-7));
    d->setValueForKey(L"largest", new qoNumberValue(18446744073709551615ul));
    d->setValueForKey(L"nothing", nullptr);
    d->setValueForKey(L"picture", new qoImageValue(picture(5, 3, 1).get()));
    qoArray* list = new qoArray;
    list->addValue(new qoNumberValue(1u));
    list->addValue(nullptr);
    list->addValue(new qoStringValue(L"x"));
    list->addValue(new qoArray);
    qoDictionary* inner = new qoDictionary;
    inner->setValueForKey(L"k", new qoNumberValue(true));
    list->addValue(inner);
    // The dictionary now holds the list, which in turn holds the inner containers; only the
    // dictionary has an owner here.
    d->setValueForKey(L"list", list);
    d->setValueForKey(L"none", new qoDictionary);

    bool ok = false;
    const std::string text = writtenText(d.get(), folder.path(), &ok);
    ASSERT_TRUE(ok);
    // The same folder again, as the picture's element holds just the name of a file in it.
    const Read back = readValue(text, folder.path());
    ASSERT_TRUE(back.ok) << back.message;
    // An empty difference means that the kinds and the pixels agree too, not only the texts.
    EXPECT_EQ(valueDifference(d.get(), back.value.get()), "");
}

// The keys are stored as c, b, a and must come out as a, b, c. The four marked characters are
// written by their decimal codes: 60, 38, 62 and 34.
TEST(ValueXML, WritesTwoSpacesPerLevelKeysInOrderAndNumericEscapes)
{
    TestFolder folder;
    qoValueOwner<qoDictionary> d(new qoDictionary);
    d->setValueForKey(L"c", new qoStringValue(L"<&>\""));
    qoArray* b = new qoArray;
    b->addValue(nullptr);
    b->addValue(new qoNumberValue(-3));
    b->addValue(new qoNumberValue(2.5));
    d->setValueForKey(L"b", b);
    d->setValueForKey(L"a", new qoNumberValue(true));
    EXPECT_EQ(writtenText(d.get(), folder.path()), "<dict>\n"
                                                  "  <key>a</key>\n"
                                                  "  <true/>\n"
                                                  "  <key>b</key>\n"
                                                  "  <array>\n"
                                                  "    <null/>\n"
                                                  "    <integer>-3</integer>\n"
                                                  "    <real>2.5</real>\n"
                                                  "  </array>\n"
                                                  "  <key>c</key>\n"
                                                  "  <string>&#60;&#38;&#62;&#34;</string>\n"
                                                  "</dict>\n");
}

// A number without a minus sign reads as unsigned, and one with it as signed. Text that holds no
// number gives 0 and is not an error.
TEST(ValueXML, ElementTextsReadAsTheirKinds)
{
    // The last field is the text the value gives for itself, not the one in the element: 0x1F
    // comes out as 31. With a minus sign only decimal is read, so -0x1F stops after the 0. A
    // number beyond 64 bits becomes the largest one, 18446744073709551615.
    const struct
    {
        const char* name;
        const char* xml;
        qoNumberValue::Kind kind;
        const char* text;
    } numbers[] = {
        {"hexadecimal", "<integer>0x1F</integer>", qoNumberValue::kUnsigned, "31"},
        {"a minus sign reads decimal, stopping at the x", "<integer>-0x1F</integer>", qoNumberValue::kSigned, "0"},
        {"negative", "<integer>-12</integer>", qoNumberValue::kSigned, "-12"},
        {"white space around a number", "<integer>\n 12 \n</integer>", qoNumberValue::kUnsigned, "12"},
        {"not a number", "<integer>many</integer>", qoNumberValue::kUnsigned, "0"},
        {"beyond 64 bits", "<integer>99999999999999999999999</integer>", qoNumberValue::kUnsigned,
         "18446744073709551615"},
        {"capital TRUE", "<TRUE/>", qoNumberValue::kBoolean, "true"},
        {"mixed-case false with content", "<False>ignored</False>", qoNumberValue::kBoolean, "false"},
        {"real", "<real>1.5e-3</real>", qoNumberValue::kReal, "0.0015000000000000000312"},
        {"real that is not a number", "<real>x</real>", qoNumberValue::kReal, "0"},
    };
    for (const auto& c : numbers) {
        const Read r = readValue(c.xml);
        // Stops the test at a failed read, since there would be no value to look at below.
        ASSERT_TRUE(r.ok) << c.name << ": " << r.message;
        // Null for a value of any other class, which the next line then reports.
        const auto* number = dynamic_cast<const qoNumberValue*>(r.value.get());
        ASSERT_NE(number, nullptr) << c.name;
        EXPECT_EQ(number->kind(), c.kind) << c.name;
        EXPECT_EQ(utf8(number->stringValue()), c.text) << c.name;
    }
    // Strings keep the white space that the numbers above skip.
    const Read s = readValue("<string>  kept as it is  </string>");
    ASSERT_NE(dynamic_cast<const qoStringValue*>(s.value.get()), nullptr);
    EXPECT_EQ(utf8(s.value->stringValue()), "  kept as it is  ");

    qoNumberValue fromSigned(5);
    // The temporary folder lives until the end of this whole statement, so it is still there while
    // the file is written and read back.
    const Read unsignedBack = readValue(writtenText(&fromSigned, TestFolder().path()));
    EXPECT_EQ(static_cast<const qoNumberValue*>(unsignedBack.value.get())->kind(), qoNumberValue::kUnsigned)
        << "a non-negative integer reads back unsigned";

    // Values that show up lost digits, including the smallest double above zero and the largest
    // finite one. They must come back exactly, so they are compared without a tolerance.
    for (const double d : {0.1, 1.0 / 3, -2.5e17, 4.9e-324, 1.7976931348623157e308}) {
        qoNumberValue real(d);
        const Read r = readValue("<real>" + utf8(real.stringValue()) + "</real>");
        EXPECT_EQ(static_cast<const qoNumberValue*>(r.value.get())->doubleValue(), d) << utf8(real.stringValue());
    }
}

// Arrays one inside the other: a depth of 2 gives <array><array></array></array>.
std::string nested(int depth)
{
    std::string xml;
    for (int i = 0; i < depth; ++i)
        xml += "<array>";
    for (int i = 0; i < depth; ++i)
        xml += "</array>";
    return xml;
}

// The messages are compared in full, so changing one in the reader means changing it here. A key
// without its value is noticed only when its dictionary ends, and an empty path counts as a
// missing one.
TEST(ValueXML, EachMalformedTreeFailsWithItsMessage)
{
    const struct
    {
        const char* name;
        // A std::string and not a plain pointer, because the text of the nesting case is built at
        // run time.
        std::string xml;
        const char* message;
    } cases[] = {
        {"a value where a key belongs", "<dict><string>x</string></dict>", "next element must be a key"},
        {"a dict inside a key", "<dict><key><dict/></key></dict>", "can't have nested element in key element"},
        {"a key without its value", "<dict><key>k</key></dict>", "unexpected end of dictionary"},
        {"a simple value inside one", "<dict><key>k</key><string><string/></string></dict>",
         "can't have nested simple values"},
        {"a dict inside a simple value", "<array><integer><dict/></integer></array>",
         "can't have nested simple values"},
        {"an array inside a simple value", "<array><real><array/></real></array>", "can't declare array here"},
        {"an unknown element in an array", "<array><bogus/></array>", "unrecognized tag"},
        {"an unknown element after a key", "<dict><key>k</key><bogus/></dict>", "unrecognized tag"},
        {"an unknown root", "<bogus/>", "unrecognized tag"},
        {"an element inside a root value", "<string><b/></string>", "can't have nested element within simple value"},
        {"an image without a path", "<array><image/></array>", "missing path attribute"},
        {"an image with an empty path", "<array><image path=\"\"/></array>", "missing path attribute"},
        {"nesting past the limit", nested(201), "values nested deeper than 200 levels"},
    };
    for (const auto& c : cases) {
        const Read r = readValue(c.xml);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        // A failed read gives no value at all, not even the part of the tree that was read before
        // the error.
        EXPECT_EQ(r.value, nullptr) << c.name;
    }
    // The other side of the limit: 200 levels still read, while 201 in the table above fail.
    const Read deepest = readValue(nested(200));
    EXPECT_TRUE(deepest.ok) << deepest.message;
}

// What the reader sees of a start tag.
class NoAttributes : public qoXML::SAXAttributesImpl
{
};

// Calls the handler directly, since a document with two roots is not well-formed XML and the
// parser itself would reject it.
TEST(ValueXML, ASecondRootValueIsRefused)
{
    const qoValueXML::AttachmentsHandler attachments(L"/nonexistent");
    qoValueXML::ContentHandler handler(attachments);
    NoAttributes none;
    ASSERT_TRUE(handler.startElement(L"", L"true", L"", none));
    // The first root is closed, so the dict that follows is a second root and not an element
    // inside the first.
    ASSERT_TRUE(handler.endElement(L"", L"true", L""));
    EXPECT_FALSE(handler.startElement(L"", L"dict", L"", none));
    EXPECT_EQ(utf8(handler.message), "can only handle a single root value");
}

// The numbers have eight digits and start at 1. An image without pixels uses up no number, so the
// third entry gets 00000002.
TEST(ValueXML, ImagesAreNumberedFilesBesideTheRecording)
{
    TestFolder folder;
    qoValueOwner<qoArray> images(new qoArray);
    images->addValue(new qoImageValue(picture(4, 4, 1).get()));
    images->addValue(new qoImageValue(nullptr));
    // Another size and another seed, so that two swapped files would show up in the comparison.
    images->addValue(new qoImageValue(picture(2, 6, 9).get()));
    const std::string text = writtenText(images.get(), folder.path());
    EXPECT_EQ(text, "<array>\n"
                    "  <image path=\"00000001.tif\"/>\n"
                    "  <null/>\n"
                    "  <image path=\"00000002.tif\"/>\n"
                    "</array>\n")
        << "an image value without pixels is written as null";
    // An outside program has to accept the files too, so a mistake shared by our writer and reader
    // can't go unnoticed.
    EXPECT_EQ(runProgram({"tiffinfo", folder.file("00000001.tif")}), 0);
    EXPECT_EQ(runProgram({"tiffinfo", folder.file("00000002.tif")}), 0);
    const Read back = readValue(text, folder.path());
    ASSERT_TRUE(back.ok) << back.message;
    const auto* array = static_cast<const qoArray*>(back.value.get());
    // The entries are compared one by one because the middle one went out as an image value and
    // comes back as null, which a comparison of the whole arrays would report.
    EXPECT_EQ(valueDifference(images->valueAtIndex(0), array->valueAtIndex(0)), "");
    EXPECT_EQ(valueDifference(images->valueAtIndex(2), array->valueAtIndex(2)), "");
}

// Puts the same picture in the recording's folder, above it and below it, so that only the place
// can decide whether it is read.
TEST(ValueXML, AnImageIsReadOnlyFromAPlainFileOfTheRecordingsFolder)
{
    TestFolder root;
    ASSERT_EQ(mkdir(root.file("recording").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(root.file("recording/sub").c_str(), 0700), 0);
    qoValueOwner<qoImageValue> image(new qoImageValue(picture(3, 3, 5).get()));
    // One image file in each place; every one reads when asked for directly.
    for (const char* place : {"", "recording", "recording/sub"}) {
        // Each call starts a new numbering, so the file is 00000001.tif every time; the rename
        // gives it the same name in all three places.
        writtenText(image.get(), root.file(place));
        ASSERT_EQ(rename(root.file(std::string(place) + "/00000001.tif").c_str(),
                         root.file(std::string(place) + "/picture.tif").c_str()),
                  0);
    }
    // The target is relative to the link's own folder and exists, so a refusal is due to the link
    // and not to a missing file.
    ASSERT_EQ(symlink("../picture.tif", root.file("recording/link.tif").c_str()), 0);
    const std::string folder = root.file("recording");
    // Shows that the picture reads from the right place, without which the refusals below would
    // prove nothing.
    const Read inside = readValue("<image path=\"picture.tif\"/>", folder);
    ASSERT_TRUE(inside.ok) << inside.message;

    // Paths that lead up, start at the root of the file system, go into a subfolder or pass
    // through a link, then a file that doesn't exist and two names that are folders.
    for (const std::string& path : {std::string("../picture.tif"), root.file("picture.tif"),
                                    std::string("sub/picture.tif"), std::string("link.tif"),
                                    std::string("missing.tif"), std::string("."), std::string("..")}) {
        const Read r = readValue("<image path=\"" + path + "\"/>", folder);
        EXPECT_FALSE(r.ok) << path;
        // A refused path gives the same message as a missing file.
        EXPECT_EQ(r.message, "can't open image file") << path;
    }
}

} // namespace
