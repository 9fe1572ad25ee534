/*
 * Holds the platform-independent part of the manager: access to the current instance, the order of
 * file names and the numbering of new documents. Sorting and numbering both rest on the logical
 * order's idea of a digit, while listing a folder is left to the platform subclass.
 */
#include "qoFileSystemManager.h"

#include <climits>
#include <string>

#include "qoFileNameLessLogical.h"

qoFileSystemManager* qoFileSystemManager::sm_theOne = nullptr;

qoFileSystemManager::~qoFileSystemManager()
{
    // Only the current manager clears the pointer, so destroying another one leaves it in place;
    // theOne then makes a new one on demand.
    if (sm_theOne == this)
        sm_theOne = nullptr;
}

bool qoFileSystemManager::associateFileWithApplicationIfApplicable(const qoString::IString&) { return false; }

qoFileSystemManager* qoFileSystemManager::theOne() { return sm_theOne ? sm_theOne : makeMeTheOne(); }

void qoFileSystemManager::sortFileNameList(std::list<qoOS::Filename>& list)
{
    list.sort([this](const qoOS::Filename& a, const qoOS::Filename& b) { return compareFileNames(a, b) < 0; });
}

int qoFileSystemManager::compareFileNames(const qoOS::Filename& a, const qoOS::Filename& b)
{
    const int byName = qoOS::FileNameLessLogical::compareStrings(a.basename(), b.basename());
    if (byName != 0)
        return byName;
    // The result can still be 0 for different files: "a01.png" and "a1.png" in one folder compare
    // equal.
    return a.dirname().compareNoCase(b.dirname());
}

namespace {

// A name split around its number: prefix, the number's digits, suffix.  The
// name's text never becomes a format, so a "%" in it stays plain text.
struct NumberedName
{
    std::wstring before;     // up to the number, a set-aside "%..." part included
    std::wstring after;      // "." and the extension, or nothing
    unsigned long long number = 1;
    size_t width = 0;        // digits to pad the number to (0 or 1: none)

    qoString::IString with(unsigned long long n) const
    {
        std::wstring digits = std::to_wstring(n);
        // Pads only: 8 at width 2 gives "08", while 100 at width 2 stays "100".
        if (digits.size() < width)
            digits.insert(0, width - digits.size(), L'0');
        return qoString::IString((before + digits + after).c_str());
    }
};

} // namespace

qoString::IString qoFileSystemManager::generateAutoSaveFileName(const qoString::IString& folder,
                                                                const qoString::IString& name,
                                                                const qoString::IString& extension, bool unique)
{
    if (name.isEmpty())
        return qoString::IString();
    const qoOS::Filename file(name);
    const std::wstring trunk = file.baseTrunk().asWChar();
    if (trunk.empty())
        return qoString::IString();

    size_t digits = 0;
    // Counts digits from the end: "Drawing07" has 2, so its number starts at index 7. A name of
    // digits alone leaves an empty prefix.
    while (digits < trunk.size() && qoOS::isLogicalDigit(trunk[trunk.size() - 1 - digits]))
        ++digits;
    const size_t numberAt = trunk.size() - digits;

    NumberedName numbered;
    // Whatever follows a "%" up to the number stays where it was, before the
    // new number.
    numbered.before = trunk.substr(0, numberAt);
    numbered.width = digits;
    if (digits > 0) {
        unsigned long long value = 0;
        for (size_t i = numberAt; i < trunk.size(); ++i) {
            const unsigned digit = unsigned(trunk[i] - L'0');
            // Capped at one below the maximum, so that the increment after the loop cannot wrap to
            // 0.
            value = value > (ULLONG_MAX - 1 - digit) / 10 ? ULLONG_MAX - 1 : value * 10 + digit;
        }
        numbered.number = value + 1;
    }
    // The dot is added here, so extension is passed without one: "psd" gives ".psd".
    if (!extension.isEmpty())
        numbered.after = std::wstring(L".") + extension.asWChar();
    else if (!file.baseSuffix().isEmpty())
        numbered.after = std::wstring(L".") + file.baseSuffix().asWChar();

    qoString::IString result = numbered.with(numbered.number);
    if (!unique)
        return result;
    std::list<qoOS::Filename> files;
    // Without a listing nothing can be compared, so the first candidate is returned unchecked.
    if (!getFilesForDirectory(folder, files))
        return result;
    // Starts with the candidate already built and moves up one number at a time, so gaps are used:
    // with 8 and 10 taken, a start at 8 gives 9.
    for (unsigned long long n = numbered.number;; ++n) {
        result = numbered.with(n);
        // Whole paths are compared, so the candidate is joined to the folder first.
        const qoString::IString wanted = qoOS::Filename(folder, result).path;
        bool taken = false;
        for (const qoOS::Filename& existing : files)
            taken = taken || existing.path.compareNoCase(wanted) == 0;
        if (!taken)
            return result;
    }
}
