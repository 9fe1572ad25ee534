/*
 * Checks the exact bytes that XMLFileWriter produces, the calls it refuses and the way it replaces
 * an existing file. A document goes through open, beginDocument, the elements and close, and close
 * ends whatever elements are still open. The new content takes the place of the target at close,
 * so a failed or unfinished write leaves the old file whole. One test also feeds the output to the
 * SAX reader, to show that it can be parsed.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

#include "LongNames.h"
#include "XMLTestSupport.h"
#include "qoSAXAttributes.h"
#include "qoSAXContentHandler.h"
#include "qoSAXXMLReader.h"
#include "qoXMLFileWriter.h"

using qoString::IString;
using qoXML::XMLFileWriter;

namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Runs body between beginDocument and close and returns the file's bytes. The file has to be read
// after close, since the target doesn't have the new content earlier, and before the return, while
// the folder object still exists. The body may leave elements open.
std::string written(const std::function<void(XMLFileWriter&)>& body)
{
    TempFolder folder;
    const std::string path = folder.file("out.xml");
    XMLFileWriter writer;
    EXPECT_TRUE(writer.open(IString(path.c_str(), qoString::UTF8)));
    EXPECT_TRUE(writer.beginDocument());
    body(writer);
    EXPECT_TRUE(writer.close());
    return readFile(path);
}

// Collects start tags with their attributes and the text, to check what a reader gets back.
struct Collector : qoXML::SAXContentHandler
{
    // Values are put in brackets, so that tabs and line breaks at their edges show up in a
    // comparison.
    std::string seen;
    bool startElement(const IString&, const IString& name, const IString&, qoXML::SAXAttributes& a) override
    {
        seen += std::string("<") + name.asUTF8();
        for (int i = 0; i < a.getLength(); ++i)
            seen += std::string(" ") + a.getLocalName(i).asUTF8() + "=[" + a.getValue(i).asUTF8() + "]";
        seen += ">";
        return true;
    }
    bool characters(const IString& text) override
    {
        seen += text.asUTF8();
        return true;
    }
};

} // namespace

TEST(XMLFileWriter, ExactBytes)
{
    struct Case { const char* name; std::function<void(XMLFileWriter&)> body; std::string expected; };
    const Case cases[] = {
        {"root without content is one empty-element tag",
         [](XMLFileWriter& w) { w.beginElement(L"root"); w.addAttribute(L"version", L"1.1"); },
         "<root version=\"1.1\"/>\n"},
        {"children are indented and the end tag lines up",
         [](XMLFileWriter& w) {
             // A start tag isn't finished until a child, text or the end of the element follows.
             // That is why attributes can come after beginElement, and why an element without
             // content becomes one empty-element tag.
             w.beginElement(L"root");
             w.addAttribute(L"a", L"1");
             w.beginElement(L"child");
             w.addAttribute(L"b", L"2");
             w.endElement();
             w.beginElement(L"child");
             w.addAttribute(L"b", L"3");
             w.endElement();
             w.endElement();
         },
         "<root a=\"1\">\n  <child b=\"2\"/>\n  <child b=\"3\"/>\n</root>\n"},
        {"nested end tags are indented like their start tags",
         [](XMLFileWriter& w) {
             // Each level adds two spaces: c lies two levels down and gets four.
             w.beginElement(L"a");
             w.beginElement(L"b");
             w.beginElement(L"c");
             w.endElement();
             w.endElement();
             w.endElement();
         },
         "<a>\n  <b>\n    <c/>\n  </b>\n</a>\n"},
        {"single-line element: text escaped, end tag not indented",
         [](XMLFileWriter& w) {
             // Start tag, text and end tag share a line, because a line break or indentation
             // inside would become part of the text.
             w.beginElement(L"a");
             w.addSingleLineElement(L"title", L"x<y & \"z\"");
             w.endElement();
         },
         "<a>\n  <title>x&#60;y &#38; &#34;z&#34;</title>\n</a>\n"},
        {"escapes in attributes, apostrophe and non-ASCII as they are",
         [](XMLFileWriter& w) {
             // Values stand in double quotes, so an apostrophe needs no escape, while the double
             // quote becomes &#34;.
             w.beginElement(L"a");
             w.addAttribute(L"v", L"<>&&\"'\u00e9");
         },
         "<a v=\"&#60;&#62;&#38;&#38;&#34;'\xC3\xA9\"/>\n"},
        {"close ends every open element",
         [](XMLFileWriter& w) {
             // Neither element is ended here. The close in written() ends b first and then a.
             w.beginElement(L"a");
             w.beginElement(L"b");
         },
         "<a>\n  <b/>\n</a>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(written(c.body), kDeclaration + c.expected);
    }
}

// End tags are written in UTF-8 like the start tags, whatever the locale (the
// tests run in the C locale, which has no form for these names).
TEST(XMLFileWriter, NonASCIINamesAreClosedAsOpened)
{
    const std::string bytes = written([](XMLFileWriter& w) {
        // The names need two, three and four UTF-8 bytes for their special characters, and each
        // end tag must repeat the bytes of its start tag.
        w.beginElement(L"r\u00e9sum\u00e9");
        w.beginElement(L"\u4e2d");
        w.addSingleLineElement(L"\U0001F600", L"t");
        w.endElement();
        w.endElement();
    });
    EXPECT_EQ(bytes, kDeclaration + "<r\xC3\xA9sum\xC3\xA9>\n  <\xE4\xB8\xAD>\n    <\xF0\x9F\x98\x80>t</\xF0\x9F\x98\x80>\n"
                                    "  </\xE4\xB8\xAD>\n</r\xC3\xA9sum\xC3\xA9>\n");

    TempFolder folder;
    const std::string path = folder.file("out.xml");
    writeFile(path, "old");
    XMLFileWriter writer;
    ASSERT_TRUE(writer.open(IString(path.c_str(), qoString::UTF8)));
    writer.beginDocument();
    // Half of a surrogate pair isn't a character on its own and has no UTF-8 encoding.
    const wchar_t surrogate[] = {L'a', static_cast<wchar_t>(0xD800), 0};
    EXPECT_FALSE(writer.beginElement(surrogate)) << "a name without a UTF-8 form";
    writer.beginElement(L"b");
    // The element b after the refused name doesn't repair the document: close reports the failure
    // and the old content stays.
    EXPECT_FALSE(writer.close());
    EXPECT_EQ(readFile(path), "old");
}

TEST(XMLFileWriter, RefusedCalls)
{
    // Goes through the writer's states in order: no file, file open, declaration written, elements
    // open, document ended. Each refused call sits in the state that forbids it.
    TempFolder folder;
    XMLFileWriter writer;
    EXPECT_FALSE(writer.beginDocument()) << "no file open";
    EXPECT_FALSE(writer.endElement()) << "no file open";
    EXPECT_FALSE(writer.endDocument()) << "no file open";
    EXPECT_FALSE(writer.close()) << "no file open";
    EXPECT_FALSE(writer.open(L"")) << "empty path";
    EXPECT_FALSE(writer.open(IString(folder.file("missing/out.xml").c_str(), qoString::UTF8))) << "no folder";

    ASSERT_TRUE(writer.open(IString(folder.file("out.xml").c_str(), qoString::UTF8)));
    // The refusal leaves the first file open, and the calls below go on writing to it.
    EXPECT_FALSE(writer.open(IString(folder.file("other.xml").c_str(), qoString::UTF8))) << "second open";
    EXPECT_FALSE(writer.beginElement(L"a")) << "element before the declaration";
    EXPECT_TRUE(writer.beginDocument());
    EXPECT_FALSE(writer.beginDocument()) << "declaration twice";
    EXPECT_FALSE(writer.addAttribute(L"x", L"1")) << "no start tag open";
    EXPECT_FALSE(writer.endElement()) << "no element open";
    EXPECT_TRUE(writer.beginElement(L"a"));
    EXPECT_TRUE(writer.beginElement(L"b"));
    EXPECT_TRUE(writer.endElement());
    // Beginning b has finished the start tag of a, so there is no place left for an attribute,
    // even though a is the open element again.
    EXPECT_FALSE(writer.addAttribute(L"late", L"1")) << "after a child";
    // Ends a, which is still open, as the end tag in the expected text shows.
    EXPECT_TRUE(writer.endDocument());
    // Calls refused for their order don't spoil the document: close succeeds, and the file holds
    // what the accepted calls wrote.
    EXPECT_TRUE(writer.close());
    EXPECT_EQ(readFile(folder.file("out.xml")), kDeclaration + "<a>\n  <b/>\n</a>\n");
}

// Characters XML 1.0 forbids would make the file unreadable; what may stay is kept,
// line breaks and tabs included.
TEST(XMLFileWriter, EveryTextGivesAParsableFile)
{
    // Collects the control characters from 1 to 0x1F, two noncharacters, a lone surrogate and a
    // number above U+10FFFF, with valid characters at both ends. It starts at 1 because a zero
    // would end the text.
    std::wstring value = L"a";
    for (wchar_t c = 1; c < 0x20; ++c)
        value += c;
    value += L"\uFFFE\uFFFF";
    value += wchar_t(0xD800);
    value += wchar_t(0x110000);
    value += L"\U0001F600z";

    const std::string bytes = written([&](XMLFileWriter& w) {
        w.beginElement(L"a");
        w.addAttribute(L"v", value.c_str());
    });
    // Tab, line feed and carriage return stay, as numeric references: written as they are, an XML
    // parser would turn them into spaces in an attribute. The other control characters and the
    // invalid ones are dropped.
    EXPECT_EQ(bytes, kDeclaration + "<a v=\"a&#9;&#10;&#13;\xF0\x9F\x98\x80z\"/>\n");

    std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    Collector collector;
    reader->contentHandler = &collector;
    EXPECT_TRUE(reader->parseString(IString(bytes.c_str(), qoString::UTF8)));
    EXPECT_EQ(collector.seen, "<a v=[a\t\n\r\xF0\x9F\x98\x80z]>");
}

// The previous file stays whole until the new one is complete, and a failed write
// is reported instead of leaving a broken file.
class XMLFileWriterReplace : public testing::Test
{
protected:
    // Puts a complete old file in place, so each test can tell whether the target was replaced or
    // left alone.
    void SetUp() override
    {
        m_path = m_folder.file("prefs.xml");
        writeFile(m_path, m_old);
    }

    IString path() const { return IString(m_path.c_str(), qoString::UTF8); }

    TempFolder m_folder;
    std::string m_path;
    const std::string m_old = kDeclaration + "<old/>\n";
};

TEST_F(XMLFileWriterReplace, OldFileStaysUntilClose)
{
    XMLFileWriter writer;
    ASSERT_TRUE(writer.open(path()));
    writer.beginDocument();
    writer.beginElement(L"new");
    EXPECT_EQ(readFile(m_path), m_old) << "an interrupted write must leave the old file";
    EXPECT_TRUE(writer.close());
    EXPECT_EQ(readFile(m_path), kDeclaration + "<new/>\n");
    EXPECT_EQ(m_folder.listing(), "prefs.xml") << "no temporary file is left";
}

TEST_F(XMLFileWriterReplace, FullDiskIsReportedAndKeepsTheOldFile)
{
    // A file size limit makes writes fail the way a full disk does.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // The old file was written in SetUp, before this limit applies, so it is complete whatever its
    // size.
    small.rlim_cur = 100;

    XMLFileWriter writer;
    ASSERT_TRUE(writer.open(path()));
    // Set after open, so that the failure comes while writing and not while opening.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    writer.beginDocument();
    writer.beginElement(L"root");
    // About 50 bytes an entry, so some 100000 bytes in all, far beyond the limit even if output is
    // buffered.
    for (int i = 0; i < 2000; ++i) {
        writer.beginElement(L"entry");
        writer.addAttribute(L"name", L"some fairly long preference name");
        writer.endElement();
    }
    // The results of the calls in the loop aren't looked at; a write error on the way has to come
    // out here.
    const bool closed = writer.close();
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(closed);
    EXPECT_EQ(readFile(m_path), m_old);
    EXPECT_EQ(m_folder.listing(), "prefs.xml");
}

TEST_F(XMLFileWriterReplace, DestructorFinishesAnOpenDocument)
{
    {
        // The inner block ends the writer's life without a call to close. The destructor then has
        // to end b and a and put the file in place.
        XMLFileWriter writer;
        ASSERT_TRUE(writer.open(path()));
        writer.beginDocument();
        writer.beginElement(L"a");
        writer.beginElement(L"b");
    }
    EXPECT_EQ(readFile(m_path), kDeclaration + "<a>\n  <b/>\n</a>\n");
}

// Every name the file system takes (255 bytes here) is written, its temporary
// file beside it under a name the file system takes too.
TEST(XMLFileWriter, NamesUpToTheLongestTheFolderTakesAreWritten)
{
    // A temporary name formed by adding to the target's name would be too long when that name
    // already has 255 bytes, so the longest names are the ones that matter.
    for (const LongName& c : namesUpToTheLongest(".xml")) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.file(c.leaf);
        writeFile(path, kDeclaration + "<old/>\n");
        XMLFileWriter writer;
        ASSERT_TRUE(writer.open(IString(path.c_str(), qoString::UTF8)));
        EXPECT_TRUE(writer.beginDocument());
        EXPECT_TRUE(writer.beginElement(L"new"));
        EXPECT_TRUE(writer.close());
        EXPECT_EQ(readFile(path), kDeclaration + "<new/>\n");
        // The listing is the full content of the folder, so it also shows that the file kept its
        // whole name.
        EXPECT_EQ(folder.listing(), c.leaf) << "no temporary file is left";
    }
}
