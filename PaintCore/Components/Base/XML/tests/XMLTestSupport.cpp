/*
 * Gives the tests scratch files and temporary changes to process state. Each class takes hold in
 * its constructor and undoes it in its destructor: the folder is deleted, the variable or locale
 * put back as it was found. Objects that change the same variable or the locale must therefore end
 * in reverse order of creation.
 */
#include "XMLTestSupport.h"

#include "TestLocales.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

namespace {

// A nonzero result from remove stops the walk.
int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

} // namespace

TempFolder::TempFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/xmltest.XXXXXX";
    // mkdtemp writes the final name over the X characters, so it needs a writable, terminated
    // copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = buffer.data();
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_name(name)
{
    const char* previous = std::getenv(name);
    // Tells an unset variable from an empty one, which are restored differently.
    m_hadValue = previous != nullptr;
    if (previous)
        m_previous = previous;
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    if (m_hadValue)
        setenv(m_name.c_str(), m_previous.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

TempFolder::~TempFolder()
{
    // Contents come before their folder, as remove needs it empty; symbolic links are removed, not
    // followed.
    nftw(m_path.c_str(), &removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string TempFolder::listing(const std::string& below) const
{
    std::vector<std::string> names;
    if (DIR* dir = opendir((below.empty() ? m_path : file(below)).c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : " ") + name;
    return out;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Copied at once, because a later setlocale call may overwrite the returned string.
CommaLocale::CommaLocale() : m_previous(setlocale(LC_ALL, nullptr))
{
    const std::string name = testLocales::decimalComma();
    m_active = !name.empty() && setlocale(LC_ALL, name.c_str()) != nullptr;
}

CommaLocale::~CommaLocale()
{
    setlocale(LC_ALL, m_previous.c_str());
}
