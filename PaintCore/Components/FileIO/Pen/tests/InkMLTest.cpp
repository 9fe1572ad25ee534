/*
 * Checks InkML reading and writing, the bounded XML loader and the path selection. Most tests
 * write a small file into a cache folder, read it with the reader and compare a one-line rendering
 * of the result with an expected string. Where a rule comes from XPath or XML itself, the xmllint
 * program is run on the same file as the independent judge, so it must be installed for those
 * tests. The writing tests go the full circle, from a document in memory to a file and back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tinyxml.h>

#include "PenTestSupport.h"
#include "ZizeDocumentReader.h"
#include "ZizeDocumentSerializer.h"
#include "ZizeInkMLDefinitions.h"
#include "ZizeXmlFile.h"
#include "ZizeXmlPath.h"

namespace {

// The root element adds one level of nesting to whatever the body holds, which the depth limits
// tested further down have to count.
std::string ink(const std::string& body) { return "<?xml version=\"1.0\"?>\n<ink>\n" + body + "\n</ink>\n"; }

// A std::map is walked in key order, so the result does not depend on the order in which the
// annotations stood in the file.
std::string annotations(const std::map<std::string, std::string>& map)
{
    std::string text;
    for (const auto& entry : map)
        text += entry.first + "=" + entry.second + ";";
    return text;
}

// GoogleTest makes a new fixture object for each test, so each one starts with its own m_cache,
// which gives both the folder for files and the log text.
class InkMLFile : public ::testing::Test
{
protected:
    // Calls that give no name share one, so a test that loops has to finish with a file before it
    // writes the next.
    std::string write(const std::string& text, const char* name = "pen.wac")
    {
        const std::string path = m_cache.folder().file(name);
        writeText(path, text);
        return path;
    }
    ScopedCacheFolder m_cache;
};

TEST_F(InkMLFile, Traces)
{
    // In the expected strings each pair of square brackets is a layer and each pair of round ones
    // a stroke, with its points separated by spaces. A point shows x and y, then after a bar its
    // other five fields; the cases whose other fields are all 0 expect x and y alone.
    struct Case { const char* name; std::string text; bool complete; const char* document; };
    // The numbers match what Str2Int and Str2Unsigned give. "10.7" reads as 10 because the
    // conversion stops at the point, and "x" has no digits and reads as 0. 99999999999 becomes
    // 2147483647 as a coordinate but 4294967295 as a pressure, whose range is unsigned. In "1 2 0
    // -5 -1 -2 -289" the fourth and seventh fields are the unsigned ones and become 0, while -1
    // and -2 between them are kept.
    const Case cases[] = {
        {"no tracegroup", ink(""), true, ""},
        {"two points with a contextRef", ink("<tracegroup id=\"layer0\"><trace contextRef=\"#c\">1 2,3 4</trace></tracegroup>"),
         true, "[(1,2 3,4)]"},
        {"no stroke without a contextRef", ink("<tracegroup id=\"layer0\"><trace>1 2,3 4</trace></tracegroup>"), true,
         "[]"},
        {"fractions dropped, missing fields 0",
         ink("<tracegroup id=\"layer0\"><trace contextRef=\"#c\">10.7 20.2 0 512</trace></tracegroup>"), true,
         "[(10,20|0,512,0,0,0)]"},
        {"all seven fields",
         ink("<tracegroup id=\"layer0\"><trace contextRef=\"#c\">1 2 3 4 -5 6 7</trace></tracegroup>"), true,
         "[(1,2|3,4,-5,6,7)]"},
        {"doubled and trailing commas", ink("<tracegroup id=\"layer1\"><trace contextRef=\"#c\">1 2,,3 4,</trace></tracegroup>"),
         true, "[(1,2 3,4)]"},
        {"a token without a number is a point at 0",
         ink("<tracegroup id=\"layer0\"><trace contextRef=\"#c\">1 2,x y,3 4</trace></tracegroup>"), true,
         "[(1,2 0,0 3,4)]"},
        {"a trace without text is left out",
         ink("<tracegroup id=\"layer0\"><trace contextRef=\"#c\"/><trace contextRef=\"#c\">5 6</trace></tracegroup>"),
         true, "[(5,6)]"},
        {"a tracegroup id not beginning with layer gives an empty layer",
         ink("<tracegroup id=\"group\"><trace contextRef=\"#c\">1 2</trace></tracegroup>"
             "<tracegroup><trace contextRef=\"#c\">1 2</trace></tracegroup>"
             "<tracegroup id=\"layer7\"><trace contextRef=\"#c\">3 4</trace></tracegroup>"),
         true, "[][][(3,4)]"},
        {"numbers beyond int are clamped",
         ink("<tracegroup id=\"layer0\"><trace contextRef=\"#c\">99999999999 -99999999999</trace></tracegroup>"), true,
         "[(2147483647,-2147483648)]"},
        // Pressure and time are unsigned channels: a negative value reads as
        // 0, and values beyond int keep their unsigned range.
        {"negative pressure and time read as 0",
         ink("<tracegroup id=\"layer0\"><trace contextRef=\"#c\">1 2 0 -5 -1 -2 -289</trace></tracegroup>"), true,
         "[(1,2|0,0,-1,-2,0)]"},
        {"unsigned pressure and time beyond int",
         ink("<tracegroup id=\"layer0\"><trace contextRef=\"#c\">1 2 0 4294967295 0 0 4294967296</trace>"
             "</tracegroup>"),
         true, "[(1,2|0,4294967295,0,0,4294967296)]"},
        {"pressure beyond its range is its largest",
         ink("<tracegroup id=\"layer0\"><trace contextRef=\"#c\">1 2 0 99999999999</trace></tracegroup>"), true,
         "[(1,2|0,4294967295,0,0,0)]"},
        {"no ink element", "<?xml version=\"1.0\"?><inkml><tracegroup id=\"layer0\"/></inkml>", false, ""},
        {"not XML", "1 2,3 4", false, ""},
        {"broken XML", ink("<tracegroup id=\"layer0\">"), false, ""},
        {"empty file", "", false, ""},
    };
    for (const Case& c : cases) {
        const std::string path = write(c.text);
        Zize::DocumentReader reader(path.c_str());
        // The result and the stored flag are checked separately because qoKestrixDocument ignores
        // the first and relies on m_complete alone. The document is dereferenced after failures
        // too, so a reader must hold one even when nothing could be read.
        EXPECT_EQ(reader.readDocFromFile(), c.complete) << c.name;
        EXPECT_EQ(reader.getDocument()->m_complete.Get(), c.complete) << c.name;
        EXPECT_EQ(describe(*reader.getDocument()), c.document) << c.name;
    }
}

TEST_F(InkMLFile, FailuresAreLogged)
{
    // No file is written under this name, so the load itself fails, and the message has to carry
    // the path and, after a tab, the place that logged it.
    const std::string missing = m_cache.folder().file("absent.wac");
    EXPECT_FALSE(Zize::DocumentReader(missing.c_str()).readDocFromFile());
    EXPECT_NE(m_cache.logText().find("WARNING failed to load document from file " + missing +
                                     "\tDocumentSerializer::DeSerialize()"),
              std::string::npos);
    // This text is well-formed XML, so the failure comes from the name of the root element and not
    // from parsing. The log still holds the earlier message, but the wording differs, so that one
    // cannot satisfy the check.
    const std::string other = write("<doc/>");
    EXPECT_FALSE(Zize::DocumentReader(other.c_str()).readDocFromFile());
    EXPECT_NE(m_cache.logText().find("WARNING invalid doc format - no ink tag found " + other), std::string::npos);
}

TEST_F(InkMLFile, Annotations)
{
    // Covers the rules for one map per owner: a later annotation of the same type replaces the
    // earlier one, so title ends as Second; one without a type is dropped; one without text is
    // kept with an empty value. The annotation inside the tracegroup belongs to the layer and must
    // not show up among those of the document.
    const std::string path = write(ink("<annotation type=\"author\">Ann</annotation>"
                                       "<annotation type=\"title\">First</annotation>"
                                       "<annotation>no type</annotation>"
                                       "<annotation type=\"title\">Second</annotation>"
                                       "<annotation type=\"empty\"/>"
                                       "<tracegroup id=\"layer0\"><annotation type=\"name\">Sketch</annotation></tracegroup>"));
    Zize::DocumentReader reader(path.c_str());
    ASSERT_TRUE(reader.readDocFromFile());
    EXPECT_EQ(annotations(reader.getDocument()->m_annotations), "author=Ann;empty=;title=Second;");
    // Asserted rather than expected, because front() on an empty container in the next check would
    // be undefined.
    ASSERT_EQ(reader.getDocument()->getElements().size(), 1u);
    EXPECT_EQ(annotations(reader.getDocument()->getElements().front().m_annotations), "name=Sketch;");
}

// A null color leaves the color element out altogether, while any string, even one without
// characters, writes the element.
std::string brushXml(const char* id, const char* color)
{
    std::string text = std::string("<brush id=\"") + id + "\"><annotationXML>";
    if (color)
        text += std::string("<color>") + color + "</color>";
    // The flags are spelled in both cases on purpose of the expectations below: "true" is to read
    // as 1 and "False" as 0. There is no element for ignoring pressure, and the expected value for
    // it is 0.
    return text + "<width>3</width><antialiased>true</antialiased><fittocurve>False</fittocurve>"
                  "<pentip>Chisel</pentip></annotationXML></brush>";
}

TEST_F(InkMLFile, Definitions)
{
    // Every case begins with these two formats. Only the first has an id, so one format is
    // expected to remain, and the second accounts for a warning in every run.
    const std::string format = "<traceFormat id=\"f\"><channel name=\"X\" type=\"DECIMAL\" min=\"0\" max=\"9\" "
                               "units=\"mm\"/></traceFormat><traceFormat><channel/></traceFormat>";
    // The read member is the expected result of DeSerialize, the brushes and contexts members are
    // renderings of what must be held afterwards even when that result is false, and logged is a
    // fragment to find in the log.
    struct Case { const char* name; std::string definitions; bool read; const char* brushes; const char* contexts;
                  const char* logged; };
    // A reference is an id behind "#", so "#a" finds brush a while a plain "a" is invalid.
    // Contexts are taken in file order and the first bad one ends the reading: with one, two and
    // three where two is bad, only one is kept. Brush b expects Red although it holds Blue, as a
    // search from the document for the first color gives, which is how GetChildVal looks values
    // up. A brush without an id, or without annotationXML, is left out of the list.
    const Case cases[] = {
        {"two brushes both read the first color of the file",
         format + brushXml("a", "Red") + brushXml("b", "Blue") + "<brush id=\"c\"/><brush><annotationXML/></brush>",
         true, "a:Red,3,1,0,0,Chisel b:Red,3,1,0,0,Chisel ", "", ""},
        {"contexts name their brush and trace format",
         format + brushXml("a", "Red") + "<context id=\"one\" brushRef=\"#a\" traceFormatRef=\"#f\"/>", true,
         "a:Red,3,1,0,0,Chisel ", "one:a/f ", ""},
        {"a bad brushRef stops the contexts after it",
         format + brushXml("a", "Red") +
             "<context id=\"one\" brushRef=\"#a\" traceFormatRef=\"#f\"/><context id=\"two\" brushRef=\"a\" "
             "traceFormatRef=\"#f\"/><context id=\"three\" brushRef=\"#a\" traceFormatRef=\"#f\"/>",
         false, "a:Red,3,1,0,0,Chisel ", "one:a/f ", "SEVERE invalid brushRef value found\tInkMLDefinitions::DeSerialize()"},
        {"a bad traceFormatRef", format + brushXml("a", "Red") + "<context id=\"one\" brushRef=\"#a\" traceFormatRef=\"f\"/>",
         false, "a:Red,3,1,0,0,Chisel ", "", "SEVERE invalid traceFormatRef value found"},
        {"a context without id", format + brushXml("a", "Red") + "<context brushRef=\"#a\"/>", false,
         "a:Red,3,1,0,0,Chisel ", "", "WARNING failed to find id attbiute for trace context"},
        {"an unknown brush", format + brushXml("a", "Red") + "<context id=\"one\" brushRef=\"#z\" traceFormatRef=\"#f\"/>",
         false, "a:Red,3,1,0,0,Chisel ", "", "SEVERE failed to find brush ref id, z\t"},
        {"no brushRef names the empty id", format + brushXml("a", "Red") + "<context id=\"one\" traceFormatRef=\"#f\"/>",
         false, "a:Red,3,1,0,0,Chisel ", "", "SEVERE failed to find brush ref id, \t"},
        {"an unknown trace format", format + brushXml("a", "Red") + "<context id=\"one\" brushRef=\"#a\" traceFormatRef=\"#g\"/>",
         false, "a:Red,3,1,0,0,Chisel ", "", "SEVERE failed to find trace format ref id,  g\t"},
        {"a trace format without id is dropped", format, true, "", "",
         "WARNING failed to find id attribute in Trace format tag\tTraceFormat::DeSerialize()"},
    };
    for (const Case& c : cases) {
        // Without this, a message logged by an earlier case could satisfy the search made for a
        // later one.
        m_cache.clearLog();
        TiXmlDocument document;
        // Parsed from memory, so these cases exercise the definitions alone, without the file
        // loader and its limits.
        document.Parse(("<ink><definitions>" + c.definitions + "</definitions></ink>").c_str());
        // A document that failed to parse may have no root element, and the next check
        // dereferences it.
        ASSERT_FALSE(document.Error()) << c.name;
        Zize::InkMLDefinitions definitions;
        EXPECT_EQ(definitions.DeSerialize(*document.RootElement()->FirstChildElement("definitions")), c.read) << c.name;
        std::string brushes, contexts;
        for (const Zize::Brush& b : definitions.m_brushes)
            brushes += b.m_id + ":" + b.m_color.Get() + "," + std::to_string(b.m_width.Get()) + "," +
                       std::to_string(b.m_antialiased.Get()) + "," + std::to_string(b.m_fittocurve.Get()) + "," +
                       std::to_string(b.m_ignorePressure.Get()) + "," + b.m_pentip.Get() + " ";
        // Both references are followed without a null check, so this relies on a context entering
        // the list only once its brush and format were found.
        for (const Zize::TraceContext& t : definitions.m_contexts)
            contexts += t.m_id + ":" + t.m_brush.Get()->m_id + "/" + t.m_traceFormat.Get()->m_id + " ";
        EXPECT_EQ(brushes, c.brushes) << c.name;
        EXPECT_EQ(contexts, c.contexts) << c.name;
        // Stops the test before front() is called on a list that might be empty.
        ASSERT_EQ(definitions.m_traceFormats.size(), 1u) << c.name;
        EXPECT_TRUE(definitions.m_traceFormats.front().empty()) << c.name << ": channels are looked for at the root";
        const std::string log = m_cache.logText();
        // An empty fragment skips the search; it does not claim that the log stayed empty.
        if (*c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << "\n" << log;
        }
    }
}

TEST_F(InkMLFile, DefinitionsOfAFileAreRead)
{
    // Takes definitions through the whole file reader, where the test above hands the element over
    // directly. The context must end up pointing at the brush it names.
    const std::string path = write(ink("<definitions>" + brushXml("pen", "Green") +
                                       "<traceFormat id=\"xy\"/><context id=\"c\" brushRef=\"#pen\" "
                                       "traceFormatRef=\"#xy\"/></definitions>"
                                       "<tracegroup id=\"layer0\"><trace contextRef=\"#c\">1 2</trace></tracegroup>"));
    Zize::DocumentReader reader(path.c_str());
    ASSERT_TRUE(reader.readDocFromFile());
    ASSERT_EQ(reader.getDefinitions()->m_contexts.size(), 1u);
    EXPECT_EQ(reader.getDefinitions()->m_contexts.front().m_brush.Get()->m_color.Get(), "Green");
}

TEST(XmlFile, NestingDepth)
{
    struct Case { const char* name; std::string text; int depth; };
    // Self-closing tags add no level, so "<a/>" gives 0 and in the nested case a and b make 2
    // while c adds nothing. For "<a><b" the open a counts 1 and the cut-off tag one more. In y =
    // '>' the spaces around the equals sign must not stop the quote from being recognised, or the
    // tag would end inside the value. In x="/" the character before the closing bracket is the
    // quote, so the element counts as open.
    const Case cases[] = {
        {"flat", "<a/>", 0},
        {"nested", "<a><b><c/></b><b></b></a>", 2},
        {"declaration and comments hold nothing", "<?xml version=\"1.0\"?><!-- <a><a> --><a></a>", 1},
        {"CDATA holds nothing", "<a><![CDATA[<b><b><b>]]></a>", 1},
        {"quoted values hold nothing", "<a x=\"<b>\" y = '>'><c/></a>", 1},
        {"a slash in a quoted value does not close", "<a x=\"/\"><b/></a>", 1},
        {"end tags close", "<a></a><a><b></b></a>", 2},
        {"unclosed elements all count", "<a><a><a>", 3},
        {"a tag cut off counts", "<a><b", 2},
        {"doctype runs to its end", "<!DOCTYPE a><a/>", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zize::XmlFile::nestingDepth(c.text), c.depth) << c.name;
}

TEST_F(InkMLFile, DeepOrLargeFilesAreRefusedBeforeParsing)
{
    // Nested elements only, all opened before the first is closed, so the depth equals the
    // argument. Together with the root that ink adds, the depth of the file is one more.
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<g>";
        for (int i = 0; i < depth; ++i)
            text += "</g>";
        return text;
    };
    TiXmlDocument document;
    // The limit is inclusive: 63 inner elements and the root make 64, which is accepted, and one
    // more makes 65, which the next load refuses.
    EXPECT_TRUE(Zize::XmlFile::load(write(ink(nested(Zize::XmlFile::kMaxDepth - 1))).c_str(), document));
    TiXmlDocument deeper;
    EXPECT_FALSE(Zize::XmlFile::load(write(ink(nested(Zize::XmlFile::kMaxDepth))).c_str(), deeper));
    // Deep enough to overflow TinyXML's recursion, were it parsed.
    EXPECT_FALSE(Zize::DocumentReader(write(ink(nested(1000000))).c_str()).readDocFromFile());

    std::string large = ink("<tracegroup id=\"layer0\"><trace contextRef=\"#c\">");
    // The padding brings the text to 16777217 bytes, one more than the 16777216 allowed. The size
    // is taken from fstat, so such a file is turned away before any of it is read.
    large.resize(std::size_t(Zize::XmlFile::kMaxFileBytes) + 1, '1');
    EXPECT_FALSE(Zize::DocumentReader(write(large).c_str()).readDocFromFile());

    // Line ends are those of TinyXML's own loading.
    TiXmlDocument crlf;
    // The loader turns the text into x, y and z separated by single line feeds, and TinyXML, which
    // condenses white space by default, reads each of those as one space.
    ASSERT_TRUE(Zize::XmlFile::load(write("<ink>\r\n<a>x\r\ny\rz</a></ink>").c_str(), crlf));
    EXPECT_STREQ(crlf.RootElement()->FirstChildElement("a")->GetText(), "x y z");
}

// xmllint's answer for an XPath expression on a file, without its line end.
std::string xmllint(const std::string& file, const std::string& expression)
{
    // Callers wrap their expressions in count() or string(), which have a value even when no node
    // matches; a bare path that selects nothing makes xmllint exit with an error, and the check on
    // the exit code would fail.
    std::string out;
    EXPECT_EQ(runProgram({"xmllint", "--xpath", expression, file}, &out), 0) << expression;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

TEST_F(InkMLFile, PathsAgreeWithXmllint)
{
    // The fixtures aim at the places where "first of its name" is easily misread. In the second
    // one, "//color[1]/text()" selects four nodes: Outer, Inner, After and Late. The inner color
    // is the first under its own parent, and Late sits in the first color directly under the root.
    // Second is passed over because an empty color stands before it. The third has a root sharing
    // its name with a child, and character data that must count as text.
    const std::vector<std::string> fixtures = {
        ink("<definitions>" + brushXml("a", "") + brushXml("b", "Blue") + brushXml("c", "Red") +
            "<context id=\"x\"/><context id=\"y\"/></definitions>"
            "<tracegroup id=\"layer0\"><trace id=\"t1\">1 2</trace><other/><trace id=\"t2\">3 4</trace></tracegroup>"
            "<tracegroup id=\"layer1\"/><annotation type=\"a\">one</annotation>"),
        ink("<annotation id=\"n\"><color>Outer<color>Inner</color>After</color></annotation>"
            "<tracegroup id=\"g\"><color/><color>Second</color></tracegroup><color>Late</color>"),
        "<channel id=\"root\"><channel id=\"child\"/><color><![CDATA[Data]]></color></channel>",
        ink("<definitions><traceFormat id=\"f\"><channel id=\"c\"/></traceFormat></definitions>"),
    };
    // Element selections at a node given by an absolute path; each is
    // compared by count and by the ids of the nodes in order.
    struct Query { const char* at; const char* path; };
    // All queries run on all fixtures, so many start at a path that a given fixture lacks; both
    // sides must then select nothing.
    const Query queries[] = {
        {"/ink", "tracegroup"}, {"/ink", "annotation"}, {"/ink/definitions", "brush"},
        {"/ink/definitions", "context"}, {"/ink/definitions", "traceFormat"}, {"/ink/tracegroup", "trace"},
        {"/ink", "missing"}, {"/channel", "channel"},
    };
    const char* names[] = {"color", "trace", "channel", "missing", "annotation"};
    for (std::size_t f = 0; f < fixtures.size(); ++f) {
        // TinyXML and xmllint read the same file, which the next fixture then replaces.
        const std::string file = write(fixtures[f], "paths.xml");
        TiXmlDocument document;
        ASSERT_TRUE(Zize::XmlFile::load(file.c_str(), document)) << f;
        for (const Query& q : queries) {
            // The first node of the 'at' path, as xmllint takes it.
            const TiXmlNode* node = &document;
            std::string rest = q.at;
            // Takes one step per turn: "/ink/definitions" loses its slash, gives "ink", and leaves
            // "/definitions" for the next turn. A missing element makes the node null and ends the
            // loop.
            while (node && !rest.empty()) {
                rest.erase(0, 1);
                const std::string step = rest.substr(0, rest.find('/'));
                rest.erase(0, step.size());
                node = node->FirstChildElement(step.c_str());
            }
            // The parentheses make [1] pick the first node of the whole selection. Without them it
            // would pick the first under each parent, which can be several nodes.
            const std::string lintPath = "(" + std::string(q.at) + ")[1]/" + q.path;
            const int count = std::stoi(xmllint(file, "count(" + lintPath + ")"));
            const std::vector<const TiXmlNode*> ours =
                node ? Zize::XmlPath::select(*node, q.path) : std::vector<const TiXmlNode*>();
            // The loop below indexes our nodes up to xmllint's count, so a difference has to end
            // the test here.
            ASSERT_EQ(int(ours.size()), count) << f << " " << lintPath;
            for (int i = 0; i < count; ++i) {
                const char* id = ours[std::size_t(i)]->ToElement()->Attribute("id");
                // XPath counts positions from 1, hence the added one. A node without an id gives
                // an empty string on both sides.
                EXPECT_EQ(id ? id : "", xmllint(file, "string((" + lintPath + ")[" + std::to_string(i + 1) + "]/@id)"))
                    << f << " " << lintPath << " " << i;
            }
        }
        for (const char* name : names) {
            const std::string rooted = std::string("/") + name;
            // A document has one root element, so this count is 1 when the root bears the name and
            // 0 otherwise.
            EXPECT_EQ(int(Zize::XmlPath::select(document, rooted).size()), std::stoi(xmllint(file, "count(" + rooted + ")")))
                << f << " " << rooted;
            const std::string text = std::string("//") + name + "[1]/text()";
            EXPECT_EQ(int(Zize::XmlPath::select(document, text).size()), std::stoi(xmllint(file, "count(" + text + ")")))
                << f << " " << text;
            // Evaluated at any node, the path starts from the document.
            const TiXmlNode& deep = *document.RootElement()->LastChild();
            // XPath's string() takes the first node of a set in document order, which is also what
            // stringValue returns. Starting from the last child of the root shows that the
            // position of the node does not matter.
            EXPECT_EQ(Zize::XmlPath::stringValue(deep, text), xmllint(file, "string(" + text + ")")) << f << " " << text;
        }
    }
}

// Whole numbers are written in plain decimal and unsigned values in their
// own range, so that a written document reads back with the same traces.
TEST_F(InkMLFile, WrittenTracesReadBackTheSame)
{
    const struct
    {
        const char* name;
        Zize::Point point;
        // The exact text expected in the file. Default stream formatting would turn a
        // floating-point 1000000 into "1e+06", which reads back as 1. The largest seventh field,
        // 18446744073709551615, lies beyond the signed 64-bit range and comes back only through
        // the second, unsigned conversion in Str2Unsigned.
        const char* written;
    } cases[] = {
        {"a million", Zize::Point(1000000, -1000000, 1234567, 0, 0, 0, 0), "1000000 -1000000 1234567 0 0 0 0"},
        {"int's range", Zize::Point(2147483647, -2147483648.0, 0, 0, 0, 0, 0), "2147483647 -2147483648 0 0 0 0 0"},
        {"unsigned channels at their largest", Zize::Point(1, 2, 0, 4294967295u, -7, 7, 18446744073709551615ul),
         "1 2 0 4294967295 -7 7 18446744073709551615"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Zize::Document document;
        Zize::Layer layer;
        Zize::Stroke stroke;
        stroke.addElement(c.point);
        // A second point shows the comma between points and that fields of 0 are still written
        // out.
        stroke.addElement(Zize::Point(0, 0, 0, 0, 0, 0, 0));
        layer.addElement(stroke);
        document.addElement(layer);
        Zize::InkMLDefinitions definitions;
        const std::string path = m_cache.folder().file("written.wac");
        ASSERT_TRUE(Zize::DocumentSerializer(document).Serialize(path.c_str(), definitions));
        // Checked in the file itself as well, because a writer and a reader that shared a mistake
        // would still agree with each other.
        EXPECT_EQ(xmllint(path, "string(/ink/tracegroup/trace)"), std::string(c.written) + ",0 0 0 0 0 0 0");
        Zize::DocumentReader reader(path.c_str());
        ASSERT_TRUE(reader.readDocFromFile());
        // The definitions are empty here, yet the strokes must return. As a trace without a
        // contextRef yields no stroke, the writer has to supply one regardless.
        EXPECT_EQ(describe(*reader.getDocument()), describe(document));
    }
}

TEST_F(InkMLFile, WrittenDocumentsPassXmllintAndReadBack)
{
    Zize::Document document;
    // These characters are markup in XML, so the value survives only if it is escaped on writing
    // and restored on reading.
    document.m_annotations["author"] = "A & B <pen>";
    document.m_annotations["empty"] = "";
    for (int l = 0; l < 3; ++l) {
        Zize::Layer layer;
        layer.m_annotations["name"] = "layer " + std::to_string(l);
        // Layer l gets l strokes, so the document holds an empty layer, one with a single stroke
        // and one with two.
        for (int s = 0; s < l; ++s) {
            Zize::Stroke stroke;
            for (int p = 0; p < 3; ++p)
                stroke.addElement(Zize::Point(10 * l + p, -s - p, 0, 100 * p, p, -p, 1000 + p));
            layer.addElement(stroke);
        }
        document.addElement(layer);
    }
    Zize::InkMLDefinitions definitions;
    Zize::Brush brush;
    brush.m_id = "pen";
    brush.m_color = std::string("Red");
    definitions.m_brushes.push_back(brush);
    Zize::TraceFormat format("xy");
    Zize::Channel channel;
    format.push_back(channel);
    definitions.m_traceFormats.push_back(format);
    Zize::TraceContext context;
    context.m_id = "default-context";
    // The context holds the addresses of elements inside definitions, so the brush and the format
    // are added before their addresses are taken, and definitions must outlive the context's use.
    context.m_brush = &definitions.m_brushes.front();
    context.m_traceFormat = &definitions.m_traceFormats.front();
    definitions.m_contexts.push_back(context);

    const std::string path = m_cache.folder().file("written.wac");
    ASSERT_TRUE(Zize::DocumentSerializer(document).Serialize(path.c_str(), definitions));
    // Prints nothing and reports through its exit code whether the file is well-formed.
    EXPECT_EQ(runProgram({"xmllint", "--noout", path}), 0);
    EXPECT_EQ(xmllint(path, "string(/ink/tracegroup[3]/@id)"), "layer2");
    EXPECT_EQ(xmllint(path, "string(/ink/tracegroup[3]/trace[1]/@contextRef)"), "#default-context");
    // XPath's third tracegroup and second trace are l = 2 and s = 1 in the loops above. For p = 1
    // the point is x = 20 + 1, y = -1 - 1, pressure 100, then 1, -1 and 1001, which is the middle
    // entry.
    EXPECT_EQ(xmllint(path, "string(/ink/tracegroup[3]/trace[2])"), "20 -1 0 0 0 0 1000,21 -2 0 100 1 -1 1001,22 -3 0 200 2 -2 1002");
    EXPECT_EQ(xmllint(path, "string(/ink/definitions/context/@brushRef)"), "#pen");
    // The flag was left untouched on the brush above, so this also pins its default.
    EXPECT_EQ(xmllint(path, "string(/ink/definitions/brush/annotationXML/fittocurve)"), "True");
    EXPECT_EQ(xmllint(path, "count(/ink/definitions/traceFormat/channnel)"), "1");

    Zize::DocumentReader reader(path.c_str());
    ASSERT_TRUE(reader.readDocFromFile());
    // Compares the renderings of both documents, so the empty first layer has to come back too and
    // not be skipped.
    EXPECT_EQ(describe(*reader.getDocument()), describe(document));
    EXPECT_EQ(annotations(reader.getDocument()->m_annotations), annotations(document.m_annotations));
    // Guards the back() call that follows.
    ASSERT_EQ(reader.getDocument()->getElements().size(), 3u);
    EXPECT_EQ(annotations(reader.getDocument()->getElements().back().m_annotations), "name=layer 2;");
    ASSERT_EQ(reader.getDefinitions()->m_contexts.size(), 1u);
    // Follows the context to its brush in the definitions that were read, so the reference has to
    // resolve again after the round trip.
    EXPECT_EQ(reader.getDefinitions()->m_contexts.front().m_brush.Get()->m_color.Get(), "Red");
}

} // namespace
