/*
 * Writes an indented XML document to a temporary file beside the target and renames it over the
 * target on close, provided no write failed. The calls run open, beginDocument, then elements with
 * their attributes, then close, which also ends whatever is still open. elementStack holds the
 * names of the open elements, innermost first, and startTagOpen says that the latest start tag
 * still lacks its closing bracket. A failed write sets m_failed, which stays set until the next
 * open and makes close discard the temporary file.
 */
#include "qoXMLFileWriter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "qoTemporaryBeside.h"

namespace qoXML {

namespace {

// The Char production of XML 1.0.
bool allowedInXML(wchar_t c)
{
    const unsigned long u = static_cast<unsigned long>(c);
    return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD) ||
           (u >= 0x10000 && u <= 0x10FFFF);
}

const wchar_t* reference(wchar_t c)
{
    // Tab and line breaks need references because a parser turns the bare characters in an
    // attribute value into spaces. Null means that the character needs no reference.
    switch (c) {
    case L'&': return L"&#38;";
    case L'"': return L"&#34;";
    case L'<': return L"&#60;";
    case L'>': return L"&#62;";
    case L'\t': return L"&#9;";
    case L'\n': return L"&#10;";
    case L'\r': return L"&#13;";
    default: return nullptr;
    }
}

// A replaced symbolic link would lose its target, so the file it names is replaced.
std::string resolvedTarget(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char* real = realpath(path.c_str(), nullptr);
    // A link whose target does not exist cannot be resolved, so the link itself is replaced.
    if (!real)
        return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// A new file beside the target, "<name>.<pid>.<count>.tmp", made exclusively
// so that nothing existing is followed or overwritten; it takes the target's
// permissions when that exists.  The name is shortened where the whole would
// be longer than the folder takes.
int createTemporary(const std::string& target, std::string& tempPath)
{
    static std::atomic<unsigned> sCounter{0};  // writers may run on several threads
    struct stat info;
    const bool targetExists = stat(target.c_str(), &info) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id separates processes and the counter separates threads and attempts, so
        // each retry tries a new name.
        const std::string suffix = "." + std::to_string(getpid()) + "." + std::to_string(++sCounter) + ".tmp";
        tempPath = qoOS::suffixedBeside(target, suffix);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (targetExists)
                fchmod(fd, info.st_mode & 07777);
            return fd;
        }
        // Only a name already taken is worth another try; other errors, such as a missing folder,
        // would come back.
        if (errno != EEXIST)
            break;
    }
    tempPath.clear();
    return -1;
}

// The rename survives a power loss only once the folder itself is on disk. "a.xml" gives ".",
// "/a.xml" gives "/" and "/x/a.xml" gives "/x". Failure is not reported, since the new file is
// already in place.
void syncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}

} // namespace

XMLFileWriter::XMLFileWriter() = default;

XMLFileWriter::~XMLFileWriter()
{
    // Without an explicit close, destruction still replaces the target if all writes succeeded.
    // After one, file is null and this does nothing.
    close();
}

bool XMLFileWriter::open(const qoString::IString& path)
{
    // A writer handles one file at a time; the one in progress is left undisturbed.
    if (file)
        return false;
    const char* bytes = path.asUTF8();
    if (!bytes || !*bytes)
        return false;
    const std::string target = resolvedTarget(bytes);
    std::string tempPath;
    const int fd = createTemporary(target, tempPath);
    if (fd < 0)
        return false;
    file = fdopen(fd, "w");
    // No stream owns the descriptor yet, so it is closed by hand and the empty temporary file
    // removed.
    if (!file) {
        ::close(fd);
        unlink(tempPath.c_str());
        return false;
    }
    m_targetPath = target;
    m_tempPath = tempPath;
    m_failed = false;
    startTagOpen = false;
    documentBegun = false;
    elementStack.clear();
    return true;
}

bool XMLFileWriter::put(const char* bytes)
{
    const size_t n = std::strlen(bytes);
    if (!file || std::fwrite(bytes, 1, n, file) != n) {
        m_failed = true;
        return false;
    }
    return true;
}

bool XMLFileWriter::put(const qoString::IString& text)
{
    bool ok = false;
    const char* bytes = text.asUTF8(&ok);
    if (!bytes || !ok) {
        m_failed = true;
        return false;
    }
    return put(bytes);
}

bool XMLFileWriter::indent(int levels)
{
    bool ok = true;
    for (int i = 0; i < levels; ++i)
        ok = put("  ") && ok;
    return ok;
}

bool XMLFileWriter::closeStartTag()
{
    // The flag is cleared even when the write fails, so the bracket is not tried twice.
    startTagOpen = false;
    return put(">\n");
}

bool XMLFileWriter::beginDocument()
{
    if (documentBegun || !file)
        return false;
    documentBegun = true;
    return put("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
}

bool XMLFileWriter::beginElement(const qoString::IString& name)
{
    if (!documentBegun || !file)
        return false;
    bool ok = true;
    if (startTagOpen && !closeStartTag())
        ok = false;
    // Indentation uses the depth before the push: the document element gets none, its children two
    // spaces.
    if (ok)
        ok = indent(elementStack.size()) && put("<") && put(name);
    // The end tag must repeat the start tag's bytes; a name without a UTF-8
    // form has already failed the writer above.
    elementStack.push_front(qoString::CString(name.asUTF8()));
    startTagOpen = true;
    return ok;
}

bool XMLFileWriter::addAttribute(const qoString::IString& name, const qoString::IString& value)
{
    // Attributes must come before any child or text. A refusal here returns false but does not set
    // m_failed.
    if (!startTagOpen || !file)
        return false;
    const bool a = put(" ") && put(name) && put("=\"");
    const bool b = put(toEscaped(value));
    return a && b && put("\"");
}

bool XMLFileWriter::addSingleLineElement(const qoString::IString& name, const qoString::IString& text)
{
    if (!beginElement(name))
        return false;
    // The bracket is written by hand because closeStartTag adds a line break, which would become
    // part of the text.
    startTagOpen = false;
    const bool ok = put(">") && put(toEscaped(text));
    const qoString::CString closed = elementStack.front();
    elementStack.pop_front();
    return put("</") && put(closed.asChar()) && put(">\n") && ok;
}

bool XMLFileWriter::endElement()
{
    if (!file || elementStack.empty())
        return false;
    const qoString::CString closed = elementStack.front();
    elementStack.pop_front();
    // A start tag still open means no content, so the element ends as "/>" and its name is not
    // needed.
    if (startTagOpen) {
        startTagOpen = false;
        return put("/>\n");
    }
    // After the pop, the depth equals that at the start tag, so both tags line up.
    return indent(elementStack.size()) && put("</") && put(closed.asChar()) && put(">\n");
}

bool XMLFileWriter::endDocument()
{
    if (!file)
        return false;
    bool ok = true;
    while (ok && !elementStack.empty())
        ok = endElement();
    // Needed when the loop stopped at a failure: no names may remain for the next document.
    elementStack.clear();
    startTagOpen = false;
    documentBegun = false;
    return ok;
}

bool XMLFileWriter::close()
{
    if (!file)
        return false;
    bool ok = endDocument();
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file. fflush also brings out errors that buffering hid from put.
    ok = ok && !m_failed && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    // fclose comes first in the expression so that the stream is released after a failure too.
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    if (ok && std::rename(m_tempPath.c_str(), m_targetPath.c_str()) == 0) {
        syncFolderOf(m_targetPath);
    } else {
        ok = false;
        unlink(m_tempPath.c_str());
    }
    m_tempPath.clear();
    m_targetPath.clear();
    return ok;
}

// Characters that XML 1.0 forbids are dropped, since not even a reference may stand for them: "a",
// U+0001, "b" becomes "ab".
qoString::IString XMLFileWriter::toEscaped(const qoString::IString& text) const
{
    std::wstring out;
    out.reserve(text.length());
    for (size_t i = 0; i < text.length(); ++i) {
        const wchar_t c = text[i];
        if (const wchar_t* ref = reference(c))
            out += ref;
        else if (allowedInXML(c))
            out += c;
    }
    return qoString::IString(out.c_str());
}

} // namespace qoXML
