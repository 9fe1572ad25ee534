#include "TpImageSequence.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

// Names are worked on as the file system's bytes: the digits and the dot are
// ASCII, which no byte of a longer UTF-8 character can be, so no name needs
// decoding (and none, in whatever encoding, can fail to decode) until it is
// taken into the run.
namespace {

struct NameParts
{
    std::string prefix;    // the name up to its trailing digits
    std::string digits;    // those digits, before the extension
    std::string extension; // with its dot; empty for none
};

// The program's paths reach the file system as UTF-8; false for text that
// has no such form.
bool bytesOf(const qoString::IString& text, std::string& bytes)
{
    bool ok = false;
    const char* utf8 = text.asUTF8(&ok);
    if (!ok || !utf8)
        return false;
    bytes = utf8;
    return true;
}

// The last component of path: a leading dot starts no extension.
NameParts partsOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name == "..")
        dot = name.size();
    NameParts parts;
    parts.extension = name.substr(dot);
    size_t start = dot;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
        --start;
    parts.digits = name.substr(start, dot - start);
    parts.prefix = name.substr(0, start);
    return parts;
}

// The value of a run of digits; false for an empty or too long one.
bool numberOf(const std::string& digits, std::int64_t& value)
{
    if (digits.empty() || digits.size() > TpImageSequence::kMostDigits)
        return false;
    value = 0;
    for (const char digit : digits)
        value = value * 10 + (digit - '0');
    return true;
}

} // namespace

void TpImageSequence::splitFileName(const qoString::IString& path, qoString::IString& prefix,
                                    qoString::IString& number)
{
    std::string bytes;
    if (!bytesOf(path, bytes))
        return;
    const NameParts parts = partsOf(bytes);
    if (!parts.digits.empty())
        number = qoString::IString(parts.digits.c_str(), qoString::UTF8);
    if (!parts.prefix.empty())
        prefix = qoString::IString(parts.prefix.c_str(), qoString::UTF8);
}

void TpImageSequence::findImageSequenceFiles(const qoString::IString& path, std::vector<qoString::IString>& files)
{
    if (path.isEmpty())
        return;
    files.push_back(path);
    std::string bytes;
    if (!bytesOf(path, bytes))
        return;
    const NameParts chosen = partsOf(bytes);
    std::int64_t first = 0;
    if (!chosen.digits.empty() && !numberOf(chosen.digits, first))
        return;

    std::map<std::int64_t, std::string> numbered;
    std::error_code error;
    for (fs::directory_iterator entry(fs::path(bytes).parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string& other = entry->path().native();
        const NameParts parts = partsOf(other);
        std::int64_t value = 0;
        if (parts.extension == chosen.extension && parts.prefix == chosen.prefix && numberOf(parts.digits, value))
            numbered[value] = other;
    }
    for (std::int64_t next = first + 1;; ++next) {
        const auto found = numbered.find(next);
        if (found == numbered.end())
            break;
        // A name the program's text cannot hold could not be opened.
        bool ok = false;
        const qoString::IString file(found->second.c_str(), qoString::UTF8, &ok);
        if (ok)
            files.push_back(file);
    }
}

bool TpImageSequence::constraintSize(int& width, int& height, int maxWidth, int maxHeight)
{
    bool changed = false;
    auto scale = [&](double s) {
        height = int(std::lround(height * s));
        width = int(std::lround(width * s));
        changed = true;
    };
    if (width > maxWidth)
        scale(double(maxWidth) / width);
    if (height > maxHeight)
        scale(double(maxHeight) / height);
    return changed;
}
