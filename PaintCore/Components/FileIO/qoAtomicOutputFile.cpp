#include "qoAtomicOutputFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qoPathText.h"

namespace {

// The process's umask, read without changing it.
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "Umask:") == 0)
            return mode_t(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

} // namespace

qoAtomicOutputFile::qoAtomicOutputFile(const qoOS::Filename& target) : m_target(qoOS::toUTF8(target.path)) {}

qoAtomicOutputFile::~qoAtomicOutputFile() { discard(); }

bool qoAtomicOutputFile::open()
{
    if (m_descriptor != -1 || m_target.empty())
        return false;
    const size_t slash = m_target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : m_target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    std::string pattern = (slash == std::string::npos ? std::string() : folder) + "." + name + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd == -1)
        return false;
    m_temporary = pattern;
    m_descriptor = fd;
    m_stream = fdopen(fd, "wb");
    if (!m_stream) {
        discard();
        return false;
    }
    m_failed = false;
    return true;
}

bool qoAtomicOutputFile::closeFile()
{
    bool ok = true;
    if (m_stream) {
        ok = std::fclose(m_stream) == 0;
        m_stream = nullptr;
        m_descriptor = -1;
    } else if (m_descriptor != -1) {
        ok = close(m_descriptor) == 0;
        m_descriptor = -1;
    }
    return ok;
}

bool qoAtomicOutputFile::commit()
{
    if (m_descriptor == -1 || m_failed) {
        discard();
        return false;
    }
    bool ok = std::fflush(m_stream) == 0 && !std::ferror(m_stream);
    struct stat old;
    const mode_t mode = stat(m_target.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~currentUmask());
    ok = ok && fchmod(m_descriptor, mode) == 0;
    ok = ok && fsync(m_descriptor) == 0;
    ok = closeFile() && ok;
    ok = ok && std::rename(m_temporary.c_str(), m_target.c_str()) == 0;
    if (!ok) {
        discard();
        return false;
    }
    m_temporary.clear();
    return true;
}

void qoAtomicOutputFile::discard()
{
    closeFile();
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}
