/*
 * Builds the table of image formats and routes flat reading, size queries and flat saving to them.
 * The constructor registers the table together with the system codecs entry found in it. Opening
 * first settles a type code, from the name or else from the file's first bytes, and then offers
 * the file to the formats in turn until one reads it. Saving bypasses the table and goes straight
 * to the system codecs, using up the export settings held by the manager.
 */
#include "qoMacImageFileManager.h"

#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "qoFileIOContext.h"
#include "qoIKAnimFileIO.h"
#include "qoIffFileIO.h"
#include "qoIkzFileIO.h"
#include "qoImageSequenceFileIO.h"
#include "qoKestrixImporter.h"
#include "qoLayeredTiffIO.h"
#include "qoPathText.h"
#include "qoPsdFileIO.h"
#include "qoQuickTimeImageIO.h"
#include "qoQvmFileIO.h"

namespace {

qoImageFileIO* systemCodecsOf(const qo::vector<qo::Reference<qoImageFileIO>>& table)
{
    // The class of the object identifies the entry, so its row does not matter. The pointer is
    // borrowed from the table's reference, and a table without system codecs gives null.
    for (const qo::Reference<qoImageFileIO>& format : table) {
        if (dynamic_cast<qoQuickTimeImageIO*>(format.get()))
            return format.get();
    }
    return nullptr;
}

// The platform's formats in their rows.
qo::vector<qo::Reference<qoImageFileIO>> platformTable()
{
    qo::vector<qo::Reference<qoImageFileIO>> table;
    // This one is a shared instance, while the other rows get objects of their own. Row order is
    // the binding order handed to registerFileIOs.
    table.append(qo::Reference<qoImageFileIO>(qoLayeredTiffIO::Instance_()));
    table.append(qo::Reference<qoImageFileIO>(new qoQuickTimeImageIO));
    table.append(qo::Reference<qoImageFileIO>(new qoPsdFileIO));
    table.append(qo::Reference<qoImageFileIO>(new qoIkzFileIO));
    table.append(qo::Reference<qoImageFileIO>(new qoIffFileIO));
    table.append(qo::Reference<qoImageFileIO>(new qoQvmFileIO));
    table.append(qo::Reference<qoImageFileIO>(new qoKestrixImporter));
    table.append(qo::Reference<qoImageFileIO>(new qoIKAnimFileIO));
    table.append(qo::Reference<qoImageFileIO>(new qoImageSequenceFileIO));
    return table;
}

// The type its first bytes give a file; empty when they give none.
qoString::CString typeOfContent(const qoString::IString& path)
{
    unsigned char head[8] = {};
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe.
    const int fd = ::open(qoOS::toUTF8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd == -1)
        return qoString::CString();
    // A failed read gives -1 and an empty file 0; both are shorter than every signature, so the
    // type stays empty.
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    // The length is passed explicitly because the TIFF signatures contain a zero byte, at which a
    // string comparison would stop. Comparing it with n keeps a short file from matching on the
    // zero fill of head.
    const auto is = [&](const char* magic, ssize_t length) {
        return n >= length && std::memcmp(head, magic, size_t(length)) == 0;
    };
    if (is("\x89PNG", 4))
        return "PNG";
    if (is("\xff\xd8\xff", 3))
        return "JPEG";
    if (is("GIF87a", 6) || is("GIF89a", 6))
        return "GIF";
    if (is("BM", 2))
        return "BMP";
    if (is("II*\0", 4) || is("MM\0*", 4))
        return "TIFF";
    if (is("8BPS", 4))
        return "PSD";
    if (is("PK\3\4", 4))
        return "IKVA";
    return qoString::CString();
}

} // namespace

qoImageFileManager* qoImageFileManager::makeMeTheOne()
{
    static qoMacImageFileManager manager;
    sm_theOne = &manager;
    return sm_theOne;
}

qoMacImageFileManager::qoMacImageFileManager() : qoMacImageFileManager(platformTable()) {}

qoMacImageFileManager::qoMacImageFileManager(const qo::vector<qo::Reference<qoImageFileIO>>& table)
{
    // The second argument points into the first, so both must come from the same table.
    registerFileIOs(table, systemCodecsOf(table));
}

qoString::CString qoMacImageFileManager::guessImageFileType(const qoString::IString& path)
{
    // The name wins over the content: a file named as one known type but holding another keeps the
    // type of its name, and the file is opened here only when the name gives none.
    const qoString::CString byName = guessImageFileType(qoOS::Filename(path));
    return byName.isEmpty() ? typeOfContent(path) : byName;
}

bool qoMacImageFileManager::openFlattenedImageFile(qoFileIOContext& context)
{
    // The guess is stored in the context and replaces any type the caller had set there.
    context.m_fileType = guessImageFileType(context.m_filename.path);
    const qoString::CString extension = extensionOfType(context.m_fileType, false);
    for (const qo::Reference<qoImageFileIO>& format : m_flattenedFileIOs) {
        if (!format->canRead())
            continue;
        const bool anyFile = dynamic_cast<qoQuickTimeImageIO*>(format.get()) != nullptr;
        // A matching format that fails to read does not end the search; the next one gets its
        // turn. The extension comes from the guessed type, so a file typed by content can still
        // reach a format that checks extensions.
        if ((anyFile || format->matchReadExtension(extension)) && format->readFlattenedImage(context))
            return true;
    }
    return false;
}

bool qoMacImageFileManager::getFlattenedImageSize(const qoOS::Filename& file, int& width, int& height)
{
    return qoQuickTimeImageIO::getImageDimension(file.path, width, height);
}

bool qoMacImageFileManager::saveFlattenedImageToFile(qoFileIOContext& context)
{
    qoQuickTimeImageIO::FileType type;
    const qoString::CString& code = context.m_fileType;
    if (code == "TIFF")
        type = qoQuickTimeImageIO::kTIFF;
    else if (code == "JPEG")
        type = qoQuickTimeImageIO::kJPEG;
    else if (code == "PNG")
        type = qoQuickTimeImageIO::kPNG;
    else if (code == "BMP")
        type = qoQuickTimeImageIO::kBMP;
    else
        return false;
    const bool saved = qoQuickTimeImageIO::saveImage(context.m_filename.path, context.m_image.get(), 0, type,
                                                     m_exportSettings, context.m_metadata);
    // The settings serve one save, successful or not. Clearing the pointer keeps the next save
    // from using freed settings. An unsupported type returns earlier and leaves them in place.
    qoQuickTimeImageIO::freeExportSettings(m_exportSettings);
    m_exportSettings = nullptr;
    if (!saved)
        return false;
    context.m_fileIO = nullptr;
    return true;
}

qoImageFileIO* qoMacImageFileManager::getPsdFileIO() const
{
    // The search covers the registered formats, and the result stays owned by the manager; null
    // means that no PSD format was registered.
    for (const qo::Reference<qoImageFileIO>& format : m_fileIOs) {
        if (dynamic_cast<qoPsdFileIO*>(format.get()))
            return format.get();
    }
    return nullptr;
}
