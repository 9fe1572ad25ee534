/*
 * Checks the SAX reader through what its handlers see: a Recorder flattens the events into one
 * string, which tests compare with a literal next to the parse result and the captured output.
 * parseText and parseFile both go through parseWith, which makes a new reader, attaches the
 * handlers, captures both output streams and runs one parse. Further tests cover reuse, threads,
 * external entities and the memory libxml2 holds. The last ones call the error handler and the
 * attribute list directly and hand subtrees to a second handler. Output capture covers the whole
 * process, so the threaded test does without parseWith.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <libxml/xmlmemory.h>

#include "XMLTestSupport.h"
#include "qoSAXAttributes.h"
#include "qoSAXDelegatingContentHandler.h"
#include "qoSAXErrorHandler.h"
#include "qoSAXLocator.h"
#include "qoSAXXMLReader.h"

using qoString::IString;
using namespace qoXML;

namespace {

std::string utf8(const IString& s)
{
    // std::string can't be built from a null pointer, so null becomes empty text.
    const char* bytes = s.asUTF8();
    return bytes ? bytes : "";
}

// Writes every event into one line of text; refuses the start tag named `stopAt`.
struct Recorder : SAXContentHandler
{
    // Grows over all parses that use the same recorder; nothing here clears it.
    std::string log;
    std::string stopAt;

    bool startDocument() override { log += "[doc"; return true; }
    bool endDocument() override { log += "doc]"; return true; }
    bool startElement(const IString& uri, const IString& name, const IString& qName, SAXAttributes& a) override
    {
        log += "<" + utf8(name);
        for (int i = 0; i < a.getLength(); ++i)
            log += " " + utf8(a.getLocalName(i)) + "=" + utf8(a.getValue(i));
        // The reader is expected to leave the namespace URI and the qualified name empty. If
        // either is filled, the tag ends in "?>" and the comparison with the literal fails.
        log += uri.isEmpty() && qName.isEmpty() ? ">" : "?>";
        // The tag is logged before it is refused, so a refused <stop> is still the last event in
        // the log.
        return utf8(name) != stopAt;
    }
    bool endElement(const IString&, const IString& name, const IString&) override
    {
        // An empty element such as <b/> arrives as a start and an end event, so it is logged as
        // <b></b>.
        log += "</" + utf8(name) + ">";
        return true;
    }
    bool characters(const IString& text) override { log += utf8(text); return true; }
    bool processingInstruction(const IString& target, const IString& data) override
    {
        log += "{" + utf8(target) + ":" + utf8(data) + "}";
        return true;
    }
};

struct ParseResult
{
    bool ok;
    std::string log;
    std::string output;      // standard output, where the error handler prints
    std::string errorOutput; // standard error
};

// Runs one parse with a recorder and, when asked, the default error handler.
ParseResult parseWith(const std::function<bool(SAXXMLReader&)>& parse, bool withErrorHandler,
                      const std::string& stopAt)
{
    std::unique_ptr<SAXXMLReader> reader(SAXXMLReader::createInstance());
    Recorder recorder;
    recorder.stopAt = stopAt;
    // The error handler also gets the recorder, because for a fatal error it prints the content
    // handler's message when there is one.
    SAXErrorHandler errors(&recorder);
    reader->contentHandler = &recorder;
    reader->errorHandler = withErrorHandler ? &errors : nullptr;
    // gtest allows one capture per stream at a time, so both must be ended before the next parse
    // starts. The parse therefore runs between the two pairs of calls, with nothing that could
    // return early.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool ok = parse(*reader);
    const std::string errorOutput = testing::internal::GetCapturedStderr();
    return {ok, recorder.log, testing::internal::GetCapturedStdout(), errorOutput};
}

ParseResult parseText(const std::string& text, bool withErrorHandler = true, const std::string& stopAt = "")
{
    return parseWith([&](SAXXMLReader& r) { return r.parseString(IString(text.c_str(), qoString::UTF8)); },
                     withErrorHandler, stopAt);
}

ParseResult parseFile(const std::string& path)
{
    return parseWith([&](SAXXMLReader& r) { return r.parseURL(IString(path.c_str(), qoString::UTF8)); }, true,
                     "");
}

} // namespace

TEST(SAXXMLReader, Events)
{
    struct Case { const char* name; std::string text; bool ok; std::string log; };
    // A log that ends without "doc]" shows where the events stopped. References are decoded once
    // only: in &#38;#38; the first five characters become & and the rest stays as text, so the
    // attribute reads <&&#38; and not <&&.
    const Case cases[] = {
        {"attributes in tag order, plain names, prefixes kept",
         "<r b='2' a='1'><x:e x:k='v'/></r>", true, "[doc<r b=2 a=1><x:e x:k=v></x:e></r>doc]"},
        {"non-ASCII text and names arrive whole, the last element included",
         "<r>gr\xC3\xBC\xC3\x9F \xE2\x82\xAC<\xC3\xA9 v='\xF0\x9F\x98\x80'/></r>", true,
         "[doc<r>gr\xC3\xBC\xC3\x9F \xE2\x82\xAC<\xC3\xA9 v=\xF0\x9F\x98\x80></\xC3\xA9></r>doc]"},
        {"predefined entities and character references are decoded",
         "<r a='&lt;&amp;&#38;#38;'>&gt;&quot;&apos;&#60;</r>", true, "[doc<r a=<&&#38;>>\"'<</r>doc]"},
        {"CDATA arrives as characters, processing instructions with their data",
         "<r><![CDATA[a<b]]><?go now?></r>", true, "[doc<r>a<b{go:now}</r>doc]"},
        {"a refused start tag stops every later event", "<r><stop/><after/>tail</r>", false, "[doc<r><stop>"},
        {"an undeclared entity ends the parse", "<r>a&nbsp;b</r>", false, "[doc<r>a"},
        {"entities of an internal subset are never expanded",
         "<!DOCTYPE r [<!ENTITY e 'boom'>]><r>&e;</r>", false, "[doc<r>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run with the same refused name; only the one that contains a <stop/> is
        // affected by it.
        const ParseResult result = parseText(c.text, true, "stop");
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.log, c.log);
    }
}

TEST(SAXXMLReader, BytesKeepTheirDeclaredEncoding)
{
    struct Case { const char* name; std::string bytes; bool ok; std::string log; };
    // Here failed parses still end in "doc]", unlike a refused tag or an undeclared entity, so the
    // end event is no sign of success and `ok` must be checked too. The text with the zero byte is
    // built with its length, 10, because the constructor without one would stop at that byte.
    const Case cases[] = {
        {"UTF-8 by default", "<r>\xC3\xA9</r>", true, "[doc<r>\xC3\xA9</r>doc]"},
        {"a declared Latin-1 byte becomes its character",
         "<?xml version='1.0' encoding='ISO-8859-1'?><r>\xE9</r>", true, "[doc<r>\xC3\xA9</r>doc]"},
        {"a byte that is not UTF-8 without a declaration ends the parse", "<r>\xE9</r>", false, "[doc<r>doc]"},
        {"a zero byte is not the end of the text", std::string("<r>a\0b</r>", 10), false, "[doc<r>adoc]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is passed along with the pointer, so bytes behind a zero byte reach the parser.
        const ParseResult result =
            parseWith([&](SAXXMLReader& r) { return r.parseBytes(c.bytes.data(), c.bytes.size()); }, false, "");
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.log, c.log);
    }
}

TEST(SAXXMLReader, ProblemLinesNameTheFileAndLine)
{
    TempFolder folder;
    // `line` leaves out the path, which differs from run to run and is put in front when
    // comparing.
    struct Case { const char* name; std::string text; bool ok; std::string line; };
    const Case cases[] = {
        {"undeclared entity", "<r>\n&nbsp;</r>\n", false, "(2): error: Entity 'nbsp' not defined\n"},
        {"attribute given twice", "<r>\n\n<a b='1' b='2'/></r>\n", false,
         "(3): error: Attribute b redefined\n"},
        {"document cut off inside an element", "<r>\n<a name=\"x\"", false,
         "(2): error: attributes construct error\n"},
        {"an unknown version is only a warning", "<?xml version=\"1.1\"?>\n<r/>\n", true,
         "(1): warning: Unsupported version '1.1'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("doc.xml");
        writeFile(path, c.text);
        const ParseResult result = parseFile(path);
        EXPECT_EQ(result.ok, c.ok);
        // Compares the whole output, so a second line about the same problem would fail the test
        // as well.
        EXPECT_EQ(result.output, path + c.line);
        EXPECT_EQ(result.errorOutput, "") << "every problem goes through the error handler";
    }
}

// A file that is not there yet is a normal case (a first run): no line at all.
TEST(SAXXMLReader, MissingFileFailsQuietly)
{
    TempFolder folder;
    // Opening a path below a plain file fails with ENOTDIR and not with ENOENT, so a check for the
    // latter alone would miss the third case.
    writeFile(folder.file("plain"), "x");
    struct Case { const char* name; std::string path; };
    const Case cases[] = {
        {"missing file", folder.file("missing.xml")},
        {"missing folder", folder.file("nowhere/missing.xml")},
        {"below a plain file", folder.file("plain/missing.xml")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParseResult result = parseFile(c.path);
        EXPECT_FALSE(result.ok);
        // Not even the start of a document is reported, so a handler sees no trace of the attempt.
        EXPECT_EQ(result.log, "");
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.errorOutput, "");
    }
}

TEST(SAXXMLReader, FilesAndReuse)
{
    TempFolder folder;
    // One reader and one recorder serve all four parseURL calls, the failing ones first, to show
    // that a failed open doesn't spoil the reader for later files.
    std::unique_ptr<SAXXMLReader> reader(SAXXMLReader::createInstance());
    Recorder recorder;
    reader->contentHandler = &recorder;

    EXPECT_FALSE(reader->parseURL(IString(folder.file("missing.xml").c_str(), qoString::UTF8)));
    EXPECT_FALSE(reader->parseURL(L""));

    writeFile(folder.file("a.xml"), "<a/>");
    writeFile(folder.file("b.xml"), "<b>\xC3\xA9</b>");
    EXPECT_TRUE(reader->parseURL(IString(folder.file("a.xml").c_str(), qoString::UTF8)));
    EXPECT_TRUE(reader->parseURL(IString(folder.file("b.xml").c_str(), qoString::UTF8)));
    // The log starts with a.xml, so the two failed calls added no event, and each file has a start
    // and an end of its own.
    EXPECT_EQ(recorder.log, "[doc<a></a>doc][doc<b>\xC3\xA9</b>doc]");

    // Without an error handler problems are silent but still fail the parse.
    const ParseResult silent = parseText("<r><a></r>", false);
    EXPECT_FALSE(silent.ok);
    EXPECT_EQ(silent.output, "");
}

// Feeds are parsed on worker threads while the main thread reads files.
TEST(SAXXMLReader, ReadersOnSeveralThreadsAtOnce)
{
    TempFolder folder;
    writeFile(folder.file("prefs.xml"), "<p><a v='1'/></p>");
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        // `t` is captured by value because the loop changes it while the threads run. The rest is
        // captured by reference, which holds only because every thread is joined before folder and
        // wrong go out of scope.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                std::unique_ptr<SAXXMLReader> reader(SAXXMLReader::createInstance());
                Recorder recorder;
                reader->contentHandler = &recorder;
                // Neighbouring threads take opposite sources in the same round, and each thread
                // alternates, which makes 25 file and 25 string parses per thread.
                const bool fromFile = (t + i) % 2 == 0;
                const bool ok = fromFile ? reader->parseURL(IString(folder.file("prefs.xml").c_str(), qoString::UTF8))
                                         : reader->parseString(L"<feed><item>\u00e9</item></feed>");
                const std::string expected =
                    fromFile ? "[doc<p><a v=1></a></p>doc]" : "[doc<feed><item>\xC3\xA9</item></feed>doc]";
                // A broken document on the side exercises the library's error path too.
                const bool broken = reader->parseString(L"<r><a></r>");
                // The broken document went through the same recorder, so its events follow the
                // expected ones. rfind with position 0 therefore tests only whether the log begins
                // with the expected text.
                if (!ok || broken || recorder.log.rfind(expected, 0) != 0)
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Neither an external DTD nor an external entity is ever read.
TEST(SAXXMLReader, NothingOutsideTheDocumentIsLoaded)
{
    TempFolder folder;
    writeFile(folder.file("secret.txt"), "SECRET");
    writeFile(folder.file("outer.dtd"), "<!ENTITY e 'FROMDTD'>");
    // The entity is reached through an external subset, an external entity, a parameter entity
    // that pulls in the DTD, and a subset over HTTP. The two local files lie beside doc.xml, so
    // the relative names lead to files that exist, and their text is missing from the log only if
    // they were not read.
    const std::string cases[] = {
        "<!DOCTYPE r SYSTEM \"outer.dtd\"><r>&e;</r>",
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"secret.txt\">]><r>&e;</r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"outer.dtd\"> %p;]><r>&e;</r>",
        "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/x.dtd\"><r>&e;</r>",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        writeFile(folder.file("doc.xml"), text);
        const ParseResult result = parseFile(folder.file("doc.xml"));
        // With nothing loaded, &e; has no replacement text, and using it must fail the parse with
        // an error line instead of passing as empty text.
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.output.find("): error: "), std::string::npos);
        EXPECT_EQ(result.log.find("SECRET"), std::string::npos);
        EXPECT_EQ(result.log.find("FROMDTD"), std::string::npos);
    }
}

namespace {

// Counts the blocks that libxml2 holds while it lives, through the library's
// allocator hooks; the blocks themselves come from malloc as before.
class LibraryBlocks
{
public:
    // Saves the current hooks before replacing them, so the destructor can put them back. Both
    // calls take the functions in the order free, malloc, realloc, strdup. The hooks and the
    // counter belong to the whole process, so two of these objects must not overlap.
    LibraryBlocks()
    {
        xmlMemGet(&m_free, &m_malloc, &m_realloc, &m_strdup);
        xmlMemSetup(&release, &allocate, &reallocate, &duplicate);
    }
    ~LibraryBlocks() { xmlMemSetup(m_free, m_malloc, m_realloc, m_strdup); }
    LibraryBlocks(const LibraryBlocks&) = delete;
    LibraryBlocks& operator=(const LibraryBlocks&) = delete;

    // Blocks made since the last call and not released.
    long taken() { return sLive.exchange(0); }

private:
    static void* allocate(size_t size)
    {
        void* block = std::malloc(size);
        // The comparison adds 1 for a block and 0 for a failed allocation.
        sLive += block != nullptr;
        return block;
    }
    static void* reallocate(void* block, size_t size)
    {
        void* moved = std::realloc(block, size);
        // Only a call with a null block makes a new one. Resizing replaces one live block by
        // another, and a failed resize leaves the old one live, so neither changes the count.
        sLive += moved != nullptr && block == nullptr;
        return moved;
    }
    static void release(void* block)
    {
        // Releasing null is allowed and counts nothing. A block made before the hooks were set and
        // released now counts as -1, so the total can fall below zero.
        sLive -= block != nullptr;
        std::free(block);
    }
    static char* duplicate(const char* text)
    {
        // strdup takes its memory from malloc, so release() can free the copy.
        char* copy = strdup(text);
        sLive += copy != nullptr;
        return copy;
    }

    // Static because the library calls the hooks as plain functions, with no pointer to an object;
    // atomic because they may be called from any thread that uses the library.
    static std::atomic<long> sLive;
    xmlFreeFunc m_free = nullptr;
    xmlMallocFunc m_malloc = nullptr;
    xmlReallocFunc m_realloc = nullptr;
    xmlStrdupFunc m_strdup = nullptr;
};

std::atomic<long> LibraryBlocks::sLive{0};

} // namespace

// A parse, whole or failed, leaves nothing of the library's behind, also when
// the document type declaration is damaged after an entity was declared.
TEST(SAXXMLReader, ParsesLeaveNoLibraryMemory)
{
    // Damaged, cut off and whole declarations, then a document without one and a broken one.
    // Whether each parse succeeds is not checked here, only what it leaves behind.
    const std::string cases[] = {
        "<!DOCTYPE r [<!ENTITY e \"boom\"> <!EN-TITY x>]><r/>",
        "<!DOCTYPE r [<!ENTITY e \"boom\">",
        "<!DOCTYPE r [<!ENTITY e \"boom\"><!ATTLIST r a CDATA \"d\">]><r>&e;</r>",
        "<!DOCTYPE r [<!ENTITY e \"boom\">]><r/>",
        "<r a='1'><b/>text</r>",
        "<r><b></r>",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        parseText(text);  // the library's first use of anything may stay for the process
        LibraryBlocks blocks;
        parseText(text);
        // The reader was destroyed when parseText returned, so everything it held should be gone.
        // A positive count is memory left behind, a negative one a block from before that was
        // released. The hooks are still in place here, as `blocks` lives to the end of the round.
        EXPECT_EQ(blocks.taken(), 0);
    }
}

namespace {

// Gives fixed positions, so the lines can be compared whole. The system id and the line number
// appear in them; the column, 4, does not.
struct FixedLocator : SAXLocator
{
    int getColumnNumber() const override { return 4; }
    int getLineNumber() const override { return 12; }
    IString getPublicId() const override { return IString(); }
    IString getSystemId() const override { return IString(L"/p/f.xml"); }
};

} // namespace

TEST(SAXErrorHandler, LineFormats)
{
    SAXContentHandler plain;
    SAXContentHandler explained;
    explained.message = L"bad brush";
    FixedLocator where;
    // `kind` picks the call: 0 error, 1 ignorableWarning, 2 fatalError. The last one's return
    // value isn't used, so `result` keeps its false.
    struct Case { const char* name; SAXContentHandler* handler; int kind; bool result; std::string line; };
    // Error and warning are tried without a content handler. A fatal error prints the library's
    // text when the handler's message is empty, as with `plain`, and otherwise the handler's
    // message in its place.
    const Case cases[] = {
        {"error stops the parse", nullptr, 0, false, "/p/f.xml(12): error: m\xC3\xA9ssage\n"},
        {"warning lets it go on", nullptr, 1, true, "/p/f.xml(12): warning: m\xC3\xA9ssage\n"},
        {"fatal error with the library's text", &plain, 2, false, "/p/f.xml(12): fatal error: m\xC3\xA9ssage\n"},
        {"fatal error with the handler's text", &explained, 2, false, "/p/f.xml(12): fatal error: bad brush\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SAXErrorHandler errors(c.handler);
        testing::internal::CaptureStdout();
        bool result = false;
        if (c.kind == 0)
            result = errors.error(where, L"m\u00e9ssage");
        else if (c.kind == 1)
            result = errors.ignorableWarning(where, L"m\u00e9ssage");
        else
            errors.fatalError(where, L"m\u00e9ssage");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        EXPECT_EQ(result, c.result);
    }
}

TEST(SAXAttributes, Lookup)
{
    SAXAttributesImpl a;
    a.add(L"Name", L"first");
    a.add(L"name", L"second");
    EXPECT_EQ(a.getLength(), 2);
    // The lookup ignores case and the first match wins: NAME finds "first", although "name" was
    // added too. A namespace URI that isn't empty matches nothing, and unknown names or indexes
    // out of range give empty text.
    EXPECT_EQ(utf8(a.getValueFromName(L"", L"NAME")), "first");
    EXPECT_EQ(utf8(a.getValueFromName(L"urn:x", L"name")), "");
    EXPECT_EQ(utf8(a.getValueFromName(L"", L"other")), "");
    EXPECT_EQ(utf8(a.getValue(-1)), "");
    EXPECT_EQ(utf8(a.getLocalName(2)), "");
    // Lookup by index and by qualified name finds nothing, even for a name that getValueFromName
    // does find.
    EXPECT_EQ(a.getIndexFromName(L"", L"name"), -1);
    EXPECT_EQ(utf8(a.getValueFromQName(L"name")), "");
}

namespace {

// Hands each <sub> subtree to its own recorder and notes what it keeps for itself.
struct Outer : SAXDelegatingContentHandler
{
    Recorder inner;
    std::string own;
    int finished = 0;

    // From the moment a <sub> is handed over, its events go to `inner`, beginning with the start
    // tag itself, so `own` never shows a <sub>. Returning the call's result passes on a refusal by
    // the delegate.
    bool onStartElement(const IString& uri, const IString& name, const IString& q, SAXAttributes& a) override
    {
        if (utf8(name) == "sub")
            return startDelegateOnElement(&inner, uri, name, q, a);
        own += "<" + utf8(name) + ">";
        return true;
    }
    bool onEndElement(const IString&, const IString& name, const IString&) override
    {
        own += "</" + utf8(name) + ">";
        return true;
    }
    bool onCharacters(const IString& text) override { own += utf8(text); return true; }
    // Called once the delegate's subtree has ended, so `finished` counts whole subtrees only.
    void delegateFinished(SAXContentHandler* handler) override
    {
        EXPECT_EQ(handler, &inner);
        ++finished;
    }
};

} // namespace

TEST(SAXDelegatingContentHandler, SubtreeEndsAtItsOwnEndTag)
{
    std::unique_ptr<SAXXMLReader> reader(SAXXMLReader::createInstance());
    Outer outer;
    reader->contentHandler = &outer;
    // The nested <sub> goes to the delegate like any other element and its end tag must not end
    // the delegation; if it did, "d" would land in `own`. After the outer </sub>, "e" and <x/>
    // come back to `own`. The inner log has no document marks, as the delegate sees only the
    // subtree.
    EXPECT_TRUE(reader->parseString(L"<r>a<sub>b<sub>c</sub>d</sub>e<x/></r>"));
    EXPECT_EQ(outer.inner.log, "<sub>b<sub>c</sub>d</sub>");
    EXPECT_EQ(outer.own, "<r>ae<x></x></r>");
    EXPECT_EQ(outer.finished, 1);
}

TEST(SAXDelegatingContentHandler, RefusalsCarryTheDelegatesMessage)
{
    struct Case { const char* name; const wchar_t* text; std::string stopAt; std::string own; };
    const Case cases[] = {
        {"delegate refuses the subtree's root", L"<r><sub/><x/></r>", "sub", "<r>"},
        {"delegate refuses a nested element", L"<r><sub><bad/></sub><x/></r>", "bad", "<r>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SAXXMLReader> reader(SAXXMLReader::createInstance());
        Outer outer;
        // The refusal comes from the delegate, at the subtree's root in one case and below it in
        // the other, and must stop the whole parse both times.
        outer.inner.stopAt = c.stopAt;
        outer.inner.message = L"inner says no";
        reader->contentHandler = &outer;
        EXPECT_FALSE(reader->parseString(c.text));
        // The delegate's message is passed up to the outer handler, the one the reader and an
        // error handler know about.
        EXPECT_EQ(utf8(outer.message), "inner says no");
        // Nothing after the refusal reaches the outer handler, neither <x/> nor the end of <r>,
        // and delegateFinished isn't called for a subtree that was broken off.
        EXPECT_EQ(outer.own, c.own);
        EXPECT_EQ(outer.finished, 0);
    }

    // Calls the handler directly, without a reader. A null delegate is refused and leaves the
    // handler free to take a real one; a second delegate is refused because no end tag has ended
    // the first.
    Outer outer;
    SAXAttributesImpl none;
    EXPECT_FALSE(outer.startDelegateOnElement(nullptr, L"", L"sub", L"", none));
    EXPECT_TRUE(outer.startDelegateOnElement(&outer.inner, L"", L"sub", L"", none));
    EXPECT_FALSE(outer.startDelegateOnElement(&outer.inner, L"", L"sub", L"", none)) << "already delegating";
}
