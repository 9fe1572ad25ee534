/*
 * Turns a folder tree into a sorted list of strings, so that a test can compare the tree before
 * and after an action as two vectors, and supplies the text, file and digest helpers this rests
 * on. The listing comes from a recursive walk that passes file contents through readBytes and
 * md5Hex, so changed bytes show up even when name and size stay the same. Nothing here throws on a
 * file or folder that can't be opened: reading gives a marker text and the walk skips the folder.
 */
#include "UpdateTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "qoMD5.h"

qoString::IString wideText(const std::string& utf8)
{
    return qoString::IString(utf8.c_str(), qoString::UTF8);
}

std::string utf8Text(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string md5Hex(const std::string& bytes)
{
    MD5_CTX context;
    MD5Init(&context);
    // The update call takes a pointer to non-const bytes, which the const argument can't give,
    // hence the copy.
    std::string copy = bytes;
    MD5Update(&context, reinterpret_cast<unsigned char*>(&copy[0]), static_cast<unsigned int>(copy.size()));
    unsigned char digest[16];
    MD5Final(&context, digest);
    char text[33];
    // Each round writes two digits and a terminator at 2 * i, and the next round overwrites that
    // terminator. The last one lands at text[32], so the buffer needs 33 characters.
    for (int i = 0; i < 16; ++i)
        std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
    return text;
}

namespace {

// The relative path is empty for the root and otherwise starts with a slash, so it can be appended
// to root as it is.
void walk(const std::string& root, const std::string& relative, std::vector<std::string>& out)
{
    DIR* dir = opendir((root + relative).c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = relative + "/" + name;
        struct stat st;
        // lstat reports a link as itself; stat would follow it, and the walk could leave the root
        // or go round in a loop.
        if (lstat((root + path).c_str(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = readlink((root + path).c_str(), target, sizeof target);
            // readlink adds no terminator, so the length comes from its result; a failure gives an
            // empty target.
            out.push_back(path + " -> " + std::string(target, n > 0 ? n : 0));
        } else if (S_ISDIR(st.st_mode)) {
            out.push_back(path + "/");
            walk(root, path, out);
        } else {
            out.push_back(path + " " + std::to_string(st.st_size) + " " + md5Hex(readBytes(root + path)));
        }
    }
    closedir(dir);
}

} // namespace

std::vector<std::string> listing(const std::string& root)
{
    std::vector<std::string> out;
    walk(root, "", out);
    // readdir promises no order, so two listings of the same tree compare equal only once sorted.
    std::sort(out.begin(), out.end());
    return out;
}
