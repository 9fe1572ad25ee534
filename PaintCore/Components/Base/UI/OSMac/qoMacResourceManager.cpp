/*
 * Finds resource files in the bundle folder or its language folder and loads them as images,
 * texts, cursors and translated strings. Lookups go through pathForResource, which relies on
 * getBundle and localizationFolder; both search once and keep their answer until setResourceFolder
 * replaces the bundle. String tables are read at first use and kept in m_tables. These caches are
 * filled without a lock, so loadImages resolves its paths on the calling thread before it starts
 * others. A missing resource gives an empty or null result, and a missing translation gives the
 * default value or the key.
 */
#include "qoMacResourceManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include <QGuiApplication>

#include "qoAppMain.h"
#include "qoFile.h"
#include "qoNSString.h"
#include "qoPathText.h"
#include "qoQuickTimeImageIO.h"
#include "qoStringsTable.h"

namespace {

const wchar_t* const kDefaultTable = L"Localizable";
const char* const kDevelopmentLanguage = "en";

// An empty file counts as read and leaves bytes empty; false means that it could not be opened or
// read.
bool readBytes(const qoString::IString& path, std::string& bytes)
{
    std::ifstream in(qoOS::toUTF8(path), std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool isFolder(const qoOS::Filename& folder)
{
    struct stat st;
    return stat(qoOS::toUTF8(folder.path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Mac Roman gives every byte a character, so only a broken converter fails.
bool decodeMacRoman(const std::string& bytes, qoString::IString& text)
{
    iconv_t converter = iconv_open("WCHAR_T", "MACINTOSH");
    if (converter == iconv_t(-1))
        return false;
    // The extra element is for the terminator and is left out of outLeft. With a 4-byte wchar_t, 5
    // input bytes start with outLeft at 20 and end with 0, so the terminator goes to index 20 / 4
    // = 5.
    std::vector<wchar_t> wide(bytes.size() + 1);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(wide.data());
    size_t outLeft = bytes.size() * sizeof(wchar_t);
    const bool converted = iconv(converter, &in, &inLeft, &out, &outLeft) != size_t(-1);
    iconv_close(converter);
    if (!converted)
        return false;
    wide[(bytes.size() * sizeof(wchar_t) - outLeft) / sizeof(wchar_t)] = L'\0';
    text = qoString::IString(wide.data());
    return true;
}

// The user's languages, most wanted first ("pt_BR" also as "pt"), then the
// language the keys are written in.
std::vector<std::string> userLanguages()
{
    std::vector<std::string> languages;
    // Splits a list at its colons and cuts off encoding and modifier: "de_DE.UTF-8:fr" adds
    // "de_DE", "de" and "fr". Duplicates do no harm, as the first language with a folder wins.
    auto add = [&languages](const std::string& list) {
        size_t start = 0;
        while (start <= list.size()) {
            // Without a further colon, find gives npos and the minimum gives the list's size, so
            // the last entry ends there and the next start ends the loop.
            const size_t end = std::min(list.find(':', start), list.size());
            std::string language = list.substr(start, end - start);
            language = language.substr(0, language.find_first_of(".@"));
            if (!language.empty() && language != "C" && language != "POSIX") {
                languages.push_back(language);
                const size_t region = language.find('_');
                if (region != std::string::npos)
                    languages.push_back(language.substr(0, region));
            }
            start = end + 1;
        }
    };
    if (const char* list = std::getenv("LANGUAGE"))
        add(list);
    // The first variable that is not empty decides, even when it adds nothing: with LC_ALL set to
    // "C", LANG is not looked at.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            add(value);
            break;
        }
    }
    languages.push_back(kDevelopmentLanguage);
    return languages;
}

} // namespace

qoResourceManager* qoResourceManager::makeMeTheOne()
{
    // A manager already set in _theOne is kept, and this one is then not created.
    if (!_theOne) {
        static qoMacResourceManager theOne;
        _theOne = &theOne;
    }
    return _theOne;
}

qoMacResourceManager::qoMacResourceManager() = default;

qoMacResourceManager::~qoMacResourceManager() = default;

const qoOS::Filename& qoMacResourceManager::getBundle()
{
    if (!m_bundleFound) {
        // "Resources" beside the executable, as in the build tree; installed,
        // share/devuro beside its bin folder.
        const qoString::IString& location = qoOS::AppMain::getInstance()->getAppLocation();
        m_bundle.assign(location, qoString::IString(L"Resources"));
        const qoOS::Filename installed(location, qoString::IString(L"../share/devuro"));
        // The installed folder is taken when "Resources" is absent and the installed one exists.
        // With neither, m_bundle stays at the "Resources" path, and that answer is kept too.
        if (!isFolder(m_bundle) && isFolder(installed))
            m_bundle = installed;
        m_bundleFound = true;
    }
    return m_bundle;
}

void qoMacResourceManager::setResourceFolder(const qoString::IString& folder)
{
    m_bundle.assign(folder);
    m_bundleFound = true;
    // The language folder and the string tables came from the old bundle, so both are dropped.
    // Clearing m_tables also ends the life of tables that stringTable returned by reference.
    m_localizationFound = false;
    m_tables.clear();
}

const qoOS::Filename& qoMacResourceManager::localizationFolder()
{
    if (!m_localizationFound) {
        // An empty path means that no language folder was found; m_localizationFound keeps the
        // search from being repeated in that case.
        m_localization.assign(qoString::IString());
        for (const std::string& language : userLanguages()) {
            const qoOS::Filename folder(getBundle().path, qoOS::fromUTF8((language + ".lproj").c_str()));
            if (isFolder(folder)) {
                m_localization = folder;
                break;
            }
        }
        m_localizationFound = true;
    }
    return m_localization;
}

qoString::IString qoMacResourceManager::pathForResource(const qoString::IString& name)
{
    if (name.isEmpty())
        return qoString::IString();
    // A file directly in the bundle wins over one of the same name in the language folder.
    const qoOS::Filename plain(getBundle().path, name);
    if (qoOS::doesFileExist(plain))
        return plain.path;
    if (!localizationFolder().path.isEmpty()) {
        const qoOS::Filename localized(localizationFolder().path, name);
        if (qoOS::doesFileExist(localized))
            return localized.path;
    }
    return qoString::IString();
}

// The leading :: selects the global function, which this member of the same name would otherwise
// hide.
void qoMacResourceManager::updateImageName(qoString::IString& name) const
{
    ::updateImageName(m_mode, name);
}

qoString::IString qoMacResourceManager::getImageFullPath(const qoString::IString& name)
{
    return pathForResource(name);
}

qoString::IString qoMacResourceManager::imagePath(const qoString::IString& name, bool exactName)
{
    qoString::IString wanted(name);
    if (!exactName)
        updateImageName(wanted);
    // The second lookup is made only when the name was really changed; with exactName there is no
    // fallback.
    qoString::IString path = getImageFullPath(wanted);
    // A missing high-resolution image falls back to the plain one.
    if (path.isEmpty() && wanted != name)
        path = getImageFullPath(name);
    return path;
}

qo::Reference<ilVQMemoryImg> qoMacResourceManager::loadImage(const qoString::IString& name, bool exactName)
{
    const qoString::IString path = imagePath(name, exactName);
    if (path.isEmpty())
        return nullptr;
    return qoQuickTimeImageIO::toIlVQMemoryImg(path);
}

std::vector<qo::Reference<ilVQMemoryImg>> qoMacResourceManager::loadImages(const std::vector<qoString::IString>& names,
                                                                           bool exactName)
{
    // Each thread gets the paths as bytes of its own, not strings shared with
    // this one.
    std::vector<std::string> paths;
    for (const qoString::IString& name : names)
        paths.push_back(qoOS::toUTF8(imagePath(name, exactName)));
    // Sized before the threads start, so each can write its own element without a lock and the
    // vector never moves. Results keep the order of names, and a name without a file leaves a null
    // reference.
    std::vector<qo::Reference<ilVQMemoryImg>> images(paths.size());
    std::atomic<size_t> next{0};
    // The atomic counter hands out each index once, so a thread that finishes early simply takes
    // the next image.
    const auto work = [&] {
        for (size_t i = next++; i < paths.size(); i = next++)
            if (!paths[i].empty())
                images[i] = qoQuickTimeImageIO::toIlVQMemoryImg(qoOS::fromUTF8(paths[i].c_str()));
    };
    // hardware_concurrency may return 0, which counts here as one core; otherwise cores - 1 would
    // wrap around.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // The calling thread works too, hence one less than the cores. Six images on four cores give
    // min(3, 7, 3) = 3 helpers; a single image gives none.
    const size_t helpers = std::min({paths.size() / 2, size_t(7), cores - 1});
    std::vector<std::thread> threads;
    for (size_t t = 0; t < helpers; ++t)
        threads.emplace_back(work);
    work();
    // The threads use paths, images and next by reference, so they must end before this function
    // returns.
    for (std::thread& thread : threads)
        thread.join();
    return images;
}

qoString::IString qoMacResourceManager::loadText(const qoString::IString& name)
{
    const qoString::IString path = pathForResource(name);
    std::string bytes;
    if (path.isEmpty() || !readBytes(path, bytes))
        return qoString::IString();
    bool ok = false;
    // UTF-8 is tried first because it can reject bytes, while Mac Roman accepts them all. A lone
    // 0x8E is not valid UTF-8 and is then read as "é".
    qoString::IString text(bytes.c_str(), qoString::UTF8, &ok);
    if (ok || bytes.empty())
        return text;
    if (!decodeMacRoman(bytes, text))
        return qoString::IString();
    return text;
}

const qoMacResourceManager::StringTable& qoMacResourceManager::stringTable(const qoString::IString& table)
{
    const qoString::IString name = table.isEmpty() ? qoString::IString(kDefaultTable) : table;
    const auto cached = m_tables.find(name);
    if (cached != m_tables.end())
        return cached->second;
    // The entry is made before the file is read, so a table without a file is kept as an empty one
    // and not looked for again.
    StringTable& entries = m_tables[name];
    std::string bytes;
    qoString::IString file(name);
    file.append(L".strings");
    if (!localizationFolder().path.isEmpty() &&
        readBytes(qoOS::Filename(localizationFolder().path, file).path, bytes))
        readStringsTable(bytes, entries);
    return entries;
}

qoString::IString qoMacResourceManager::localizedString(const qoString::IString& key)
{
    return localizedStringFromTableWithDefaultValue(key, qoString::IString(), qoString::IString());
}

qoString::IString qoMacResourceManager::localizedStringWithDefaultValue(const qoString::IString& key,
                                                                        const qoString::IString& defaultValue)
{
    return localizedStringFromTableWithDefaultValue(key, qoString::IString(), defaultValue);
}

qoString::IString qoMacResourceManager::localizedStringFromTable(const qoString::IString& key,
                                                                 const qoString::IString& table)
{
    return localizedStringFromTableWithDefaultValue(key, table, qoString::IString());
}

qoString::IString qoMacResourceManager::localizedStringFromTableWithDefaultValue(
    const qoString::IString& key, const qoString::IString& table, const qoString::IString& defaultValue)
{
    const StringTable& entries = stringTable(table);
    const auto found = entries.find(key);
    if (found != entries.end())
        return found->second;
    // Reached when the table lacks the key; an entry with an empty text is returned as it stands.
    return defaultValue.isEmpty() ? key : defaultValue;
}

QPixmap qoMacResourceManager::loadNSImage(const qoString::IString& name)
{
    // QPixmap needs a running QGuiApplication, so without one the result is a null pixmap.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QPixmap();
    qoString::IString denseName(name);
    ::updateImageName(kHighResolution, denseName);
    const qoString::IString plain = pathForResource(name);
    const qoString::IString dense = pathForResource(denseName);
    const bool denseScreen = qApp->devicePixelRatio() > 1.0;
    QPixmap pixmap;
    // The dense image serves a dense screen, or stands in when there is no plain one. The ratio of
    // 2 keeps its size on screen: 64 pixels cover 32 logical ones.
    if (!dense.isEmpty() && (denseScreen || plain.isEmpty()) && pixmap.load(qoNSString::stringWithIString(dense)))
        pixmap.setDevicePixelRatio(2.0);
    // Also covers a dense file that exists but fails to load.
    if (pixmap.isNull() && !plain.isEmpty())
        pixmap.load(qoNSString::stringWithIString(plain));
    return pixmap;
}

QPixmap qoMacResourceManager::loadNSImage(const QString& name)
{
    return loadNSImage(qoNSString::IString(name));
}

std::unique_ptr<QCursor> qoMacResourceManager::loadCursor(const QString& name, float hotX, float hotY)
{
    const QPixmap pixmap = loadNSImage(name);
    if (pixmap.isNull())
        return nullptr;
    // The hot spot is rounded to whole pixels, so 7.5 becomes 8.
    return std::make_unique<QCursor>(pixmap, int(std::lround(hotX)), int(std::lround(hotY)));
}
