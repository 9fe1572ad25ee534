#include "ZizeXmlFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tinyxml.h>

namespace Zize {

namespace {

bool readRegularFile(const char* fileName, long maxBytes, std::string& text)
{
    const int fd = ::open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd == -1)
        return false;
    struct stat status;
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= maxBytes;
    if (ok) {
        text.resize(std::size_t(status.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::read(fd, &text[done], text.size() - done);
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
        // A file that shrank while it was read ends where the reading did.
        text.resize(done);
    }
    ::close(fd);
    return ok;
}

// Line ends as TinyXML's own file loading leaves them: CR LF and a lone CR
// become LF.
void normaliseLineEnds(std::string& text)
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            text[out++] = '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            text[out++] = text[i];
        }
    }
    text.resize(out);
}

bool isNameStart(unsigned char c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80; }

// The position just past the first occurrence of marker from position from,
// or the end of the text.
std::size_t pastMarker(const std::string& text, std::size_t from, const char* marker)
{
    const std::size_t at = text.find(marker, from);
    return at == std::string::npos ? text.size() : at + std::char_traits<char>::length(marker);
}

} // namespace

int XmlFile::nestingDepth(const std::string& text)
{
    int depth = 0;
    int deepest = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (text.compare(i, 4, "<!--") == 0) {
            i = pastMarker(text, i + 4, "-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            i = pastMarker(text, i + 9, "]]>");
        } else if (i + 1 < n && text[i + 1] == '/') {
            depth = depth > 0 ? depth - 1 : 0;
            i = pastMarker(text, i + 2, ">");
        } else if (i + 1 < n && isNameStart((unsigned char)text[i + 1])) {
            // A start tag ends at the first '>' outside a quoted value.
            std::size_t j = i + 1;
            char quote = 0;
            bool afterEquals = false;
            for (; j < n; ++j) {
                const char c = text[j];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '>') {
                    break;
                } else if (afterEquals && (c == '"' || c == '\'')) {
                    quote = c;
                    afterEquals = false;
                } else if (c == '=') {
                    afterEquals = true;
                } else if (c != ' ' && c != '\t' && c != '\n') {
                    afterEquals = false;
                }
            }
            if (j < n && text[j - 1] != '/') {
                ++depth;
                deepest = depth > deepest ? depth : deepest;
            } else if (j >= n) {
                // A tag cut off by the end of the text still opens an element.
                deepest = depth + 1 > deepest ? depth + 1 : deepest;
            }
            i = j + 1;
        } else {
            // Declarations, processing instructions and anything unknown run
            // to the next '>'.
            i = pastMarker(text, i + 1, ">");
        }
    }
    return deepest;
}

bool XmlFile::load(const char* fileName, TiXmlDocument& document)
{
    std::string text;
    if (!fileName || !readRegularFile(fileName, kMaxFileBytes, text))
        return false;
    normaliseLineEnds(text);
    if (nestingDepth(text) > kMaxDepth)
        return false;
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

} // namespace Zize
