#include "TpImageSequence.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path pathOf(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return fs::u8path(bytes ? bytes : "");
}

qoString::IString textOf(const fs::path& path)
{
    return qoString::IString(path.u8string().c_str(), qoString::UTF8);
}

// The value of a run of digits; false for an empty or too long one.
bool numberOf(const qoString::IString& digits, std::int64_t& value)
{
    const size_t length = digits.length();
    if (length == 0 || length > TpImageSequence::kMostDigits)
        return false;
    value = 0;
    const wchar_t* text = digits.asWChar();
    for (size_t i = 0; i < length; ++i)
        value = value * 10 + (text[i] - L'0');
    return true;
}

} // namespace

void TpImageSequence::splitFileName(const qoString::IString& path, qoString::IString& prefix,
                                    qoString::IString& number)
{
    const std::wstring name = pathOf(path).stem().wstring();
    if (name.empty())
        return;
    size_t start = name.size();
    while (start > 0 && name[start - 1] >= L'0' && name[start - 1] <= L'9')
        --start;
    if (start < name.size())
        number = qoString::IString(name.substr(start).c_str());
    if (start > 0)
        prefix = qoString::IString(name.substr(0, start).c_str());
}

void TpImageSequence::findImageSequenceFiles(const qoString::IString& path, std::vector<qoString::IString>& files)
{
    if (path.isEmpty())
        return;
    qoString::IString prefix, number;
    splitFileName(path, prefix, number);
    files.push_back(path);
    std::int64_t chosen = 0;
    if (!number.isEmpty() && !numberOf(number, chosen))
        return;

    const fs::path file = pathOf(path);
    std::map<std::int64_t, fs::path> numbered;
    std::error_code error;
    for (fs::directory_iterator entry(file.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path& other = entry->path();
        if (other.extension() != file.extension())
            continue;
        qoString::IString otherPrefix, otherNumber;
        splitFileName(textOf(other), otherPrefix, otherNumber);
        std::int64_t value = 0;
        if (otherPrefix == prefix && numberOf(otherNumber, value))
            numbered[value] = other;
    }
    for (std::int64_t next = chosen + 1;; ++next) {
        const auto found = numbered.find(next);
        if (found == numbered.end())
            break;
        files.push_back(textOf(found->second));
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
