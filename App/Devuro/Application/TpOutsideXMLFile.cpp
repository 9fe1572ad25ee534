/*
 * Parses an XML file under two watchers and turns what they saw into an outcome and, for a damaged
 * file, a log line. read hands the reader a RootGuard, which relays events to the caller's
 * handler, and a FirstProblem, which remembers the earliest parser error; the parser's message is
 * preferred over the guard's. keepDamagedCopy is a separate step that read never calls, so the
 * caller decides when a damaged file is renamed.
 */
#include "TpOutsideXMLFile.h"

#include <cerrno>
#include <memory>
#include <sys/stat.h>

#include "qoFile.h"
#include "qoFileMoveNoReplace.h"
#include "qoLog.h"
#include "qoSAXContentHandler.h"
#include "qoSAXErrorHandler.h"
#include "qoSAXLocator.h"
#include "qoSAXXMLReader.h"
#include "qoXMLConversion.h"

const char* const TpOutsideXMLFile::kLogCategory = "RazereViva";

namespace {

// Keeps the first problem instead of printing it; warnings do not count.
class FirstProblem : public qoXML::SAXErrorHandler
{
public:
    FirstProblem() : qoXML::SAXErrorHandler(nullptr) {}

    bool error(qoXML::SAXLocator& locator, const qoString::IString& message) override
    {
        note(locator, message);
        return false;
    }
    void fatalError(qoXML::SAXLocator& locator, const qoString::IString& message) override { note(locator, message); }
    bool ignorableWarning(qoXML::SAXLocator&, const qoString::IString&) override { return true; }

    bool found = false;
    int line = 0;
    qoString::IString message;

private:
    void note(qoXML::SAXLocator& locator, const qoString::IString& text)
    {
        // Later problems are often only consequences of the first one, so they must not overwrite
        // its line and text.
        if (found)
            return;
        found = true;
        line = locator.getLineNumber();
        message = text;
    }
};

// Passes the events on once the document element has the expected name, and
// stops the parse when it has another.
class RootGuard : public qoXML::SAXContentHandler
{
public:
    RootGuard(const wchar_t* root, qoXML::SAXContentHandler& content) : m_root(root), m_content(content) {}

    bool startDocument() override { return passed(m_content.startDocument()); }
    bool endDocument() override { return passed(m_content.endDocument()); }
    bool startElement(const qoString::IString& uri, const qoString::IString& localName,
                      const qoString::IString& qName, qoXML::SAXAttributes& attributes) override
    {
        // Only the first start tag is the document element; nested elements may have any name.
        // With root Config, a file opening with Other is refused before that element reaches
        // m_content.
        if (!m_rootSeen) {
            m_rootSeen = true;
            if (!qoXML::StringIs(localName, m_root)) {
                wrongRoot = true;
                message.format(L"the document element is <%S>, not <%S>", localName.asWChar(), m_root);
                return false;
            }
        }
        return passed(m_content.startElement(uri, localName, qName, attributes));
    }
    bool endElement(const qoString::IString& uri, const qoString::IString& localName,
                    const qoString::IString& qName) override
    {
        return passed(m_content.endElement(uri, localName, qName));
    }
    bool characters(const qoString::IString& text) override { return passed(m_content.characters(text)); }

    bool wrongRoot = false;

private:
    bool passed(bool accepted)
    {
        // The reader is given the guard, not m_content, so the handler's reason for refusing is
        // copied to where read looks for it.
        if (!accepted)
            message = m_content.message;
        return accepted;
    }

    const wchar_t* m_root;
    qoXML::SAXContentHandler& m_content;
    bool m_rootSeen = false;
};

} // namespace

TpOutsideXMLFile::Outcome TpOutsideXMLFile::read(const qoString::IString& path, const wchar_t* root,
                                                 qoXML::SAXContentHandler& content)
{
    const char* bytes = path.asUTF8();
    struct stat info;
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist either.
    // Other failures, such as EACCES, go on to the parser, and a refusal there is reported as
    // kDamaged.
    if (!bytes || !*bytes || (stat(bytes, &info) != 0 && (errno == ENOENT || errno == ENOTDIR)))
        return kMissing;

    std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    FirstProblem problem;
    RootGuard guard(root, content);
    reader->contentHandler = &guard;
    reader->errorHandler = &problem;
    if (reader->parseURL(path))
        return kRead;

    qoString::IString why = problem.found ? problem.message : guard.message;
    if (why.isEmpty())
        why = L"the file cannot be read";
    // One line, whatever the parser put in its message.
    for (size_t i = 0; i < why.length(); ++i)
        if (why[i] == L'\n' || why[i] == L'\r')
            why[i] = L' ';
    qoLog::wlog(kLogCategory, L"%S, line %d: %S", path.asWChar(),
                problem.found ? problem.line : 1, why.asWChar());
    return kDamaged;
}

qoString::IString TpOutsideXMLFile::keepDamagedCopy(const qoString::IString& path)
{
    const qoOS::Filename file(path);
    // With damaged-1 and damaged-2 taken, the loop ends at damaged-3. A taken name is learnt from
    // the move itself, not from an earlier test, and any other error stops the search at once.
    for (int number = 1; number < 1000; ++number) {
        qoString::IString name;
        name.format(L"%S.damaged-%d.xml", file.baseTrunk().asWChar(), number);
        const qoOS::Filename copy(file.dirname(), name);
        const qoUtil::Error moved = qoOS::moveFileNoReplace(file, copy);
        if (moved.code() == qoOS::File::ErrFileExists)
            continue;
        if (moved.code() != 0)
            break;
        qoLog::wlog(kLogCategory, L"The damaged %S is kept as %S", path.asWChar(), copy.path.asWChar());
        return copy.path;
    }
    qoLog::wlog(kLogCategory, L"The damaged %S could not be kept aside", path.asWChar());
    return qoString::IString();
}
