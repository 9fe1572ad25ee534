#include "TpUpdateFolders.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "HfURISyntax.h"
#include "qoLog.h"
#include "qoRemoveTree.h"

namespace {

const char* const kLog = "AutoUpdate";

std::string utf8(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? std::string(bytes) : std::string();
}

bool isPlainComponent(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

namespace TpUpdateFolders {

bool isValidVersion(const qoString::IString& version)
{
    const std::string text = utf8(version);
    if (text.empty() || text.front() == '.' || text.back() == '.')
        return false;
    char previous = '.';
    for (char c : text) {
        if (c == '.' && previous == '.')
            return false;
        if (c != '.' && (c < '0' || c > '9'))
            return false;
        previous = c;
    }
    return true;
}

bool isValidPackageName(const qoString::IString& name)
{
    const std::string text = utf8(name);
    if (text.size() < 5 || text.front() == '.' || text.compare(text.size() - 4, 4, ".zip") != 0)
        return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == '_'))
            return false;
    return true;
}

qoString::IString packageNameFromAddress(const qoString::IString& address)
{
    const hef::HfURISyntax uri(address.convertToCString());
    const qoString::CString& path = uri.getPath();
    const std::string decoded(path.asChar() ? path.asChar() : "", path.length());
    const size_t slash = decoded.rfind('/');
    const std::string last = slash == std::string::npos ? decoded : decoded.substr(slash + 1);
    const qoString::IString name(last.c_str(), qoString::UTF8);
    return isValidPackageName(name) ? name : qoString::IString();
}

qoString::IString buildFolder(const qoString::IString& root, const qoString::IString& version)
{
    if (root.isEmpty() || !isValidVersion(version))
        return qoString::IString();
    qoString::IString folder(qoString::IString(withoutTrailingSlashes(utf8(root)).c_str(), qoString::UTF8));
    folder.append(L'/');
    folder.append(version);
    return folder;
}

bool isInBuildFolder(const qoString::IString& root, const qoString::IString& path)
{
    const std::string rootText = withoutTrailingSlashes(utf8(root));
    const std::string text = utf8(path);
    if (rootText.empty() || text.compare(0, rootText.size() + 1, rootText + "/") != 0)
        return false;
    const std::string rest = text.substr(rootText.size() + 1);
    const size_t slash = rest.find('/');
    if (slash == std::string::npos)
        return false;
    return isValidVersion(qoString::IString(rest.substr(0, slash).c_str(), qoString::UTF8)) &&
           isPlainComponent(rest.substr(slash + 1));
}

qoString::IString folderOf(const qoString::IString& path)
{
    const size_t slash = path.rfind(L'/');
    return slash == qoString::IString::npos ? qoString::IString() : path.substr(0, slash);
}

bool makeFolders(const qoString::IString& path)
{
    const std::string text = withoutTrailingSlashes(utf8(path));
    for (size_t slash = text.find('/', 1); slash != std::string::npos; slash = text.find('/', slash + 1))
        mkdir(text.substr(0, slash).c_str(), 0700);
    mkdir(text.c_str(), 0700);
    struct stat st;
    return !text.empty() && stat(text.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool removeBuildFolder(const qoString::IString& root, const qoString::IString& path)
{
    const std::string rootText = withoutTrailingSlashes(utf8(root));
    const std::string text = withoutTrailingSlashes(utf8(path));
    const std::string name = text.size() > rootText.size() + 1 ? text.substr(rootText.size() + 1) : std::string();
    if (rootText.empty() || text.compare(0, rootText.size() + 1, rootText + "/") != 0 || !isPlainComponent(name) ||
        !isValidVersion(qoString::IString(name.c_str(), qoString::UTF8))) {
        qoLog::log(kLog, "%s is no build folder of the updates: left alone", text.c_str());
        return false;
    }
    const int rootFd = open(rootText.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        return errno == ENOENT;
    struct stat st;
    bool removed = true;
    if (fstatat(rootFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISDIR(st.st_mode)) {
            qoLog::log(kLog, "%s is no folder: left alone", text.c_str());
            removed = false;
        } else {
            removed = qoOS::removeTreeAt(rootFd, name);
        }
    }
    close(rootFd);
    return removed;
}

bool removeTreeNoFollow(const qoString::IString& path)
{
    const std::string text = withoutTrailingSlashes(utf8(path));
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos || !isPlainComponent(text.substr(slash + 1)))
        return false;
    const std::string parent = slash == 0 ? std::string("/") : text.substr(0, slash);
    const int fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool removed = qoOS::removeTreeAt(fd, text.substr(slash + 1));
    close(fd);
    return removed;
}

} // namespace TpUpdateFolders
