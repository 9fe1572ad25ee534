/*
 * Picks an image format by file extension and hands it the work of opening, saving, measuring or
 * describing a file. An extension becomes a type code, the code becomes a dotted lower-case
 * extension, and the registered formats are asked in order whether they take it. Opening and
 * saving try layered formats first and fall back on the flat-image operations that the platform
 * subclass supplies. Both lists must be filled by registerFileIOs beforehand, since with empty
 * lists no type is readable or writable. The context carries the state between calls: opening
 * records the layered format that succeeded, and saving tries that one first.
 */
#include "qoImageFileManager.h"

#include "LayerStack.h"
#include "PaintManager.h"
#include "ShapeType.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoFileSystemManager.h"
#include "qoKestrixImporter.h"
#include "qoLayeredTiffIO.h"
#include "qoUtilAsyncTaskProgress.h"

qoImageFileManager* qoImageFileManager::sm_theOne = nullptr;

namespace {

struct TypeCode {
    const char* extension;
    const char* code;
};

// Entries must be lower case, because guessImageFileType lowers the suffix before comparing.
// Extensions that share a code also share a lookup: "jpe" gives "JPEG", which extensionOfType
// turns into ".jpeg", so a format has to list ".jpeg" to be found for a .jpe file.
const TypeCode kTypeCodes[] = {
    {"tif", "TIFF"}, {"tiff", "TIFF"}, {"jpg", "JPEG"}, {"jpeg", "JPEG"}, {"jfif", "JPEG"}, {"jpe", "JPEG"},
    {"psd", "PSD"},  {"ikz", "IKZ"},   {"gif", "GIF"},  {"png", "PNG"},   {"bmp", "BMP"},   {"iff", "IFF"},
    {"wac", "WAC"},  {"wpi", "WPI"},   {"qvm", "QVM"},  {"ikva", "IKVA"},
};

// A cancelled job keeps its status even when the work ran to its end, and a context without a
// progress record is left alone.
void markDone(const qoFileIOContext& context)
{
    if (context.m_progress && !context.m_progress->cancelled())
        context.m_progress->setStatus(qoUtil::AsyncTaskProgress::Succeeded);
}

// The result stands for the canvas size, four 8-bit channels per pixel; nothing here fills its
// pixels. A width or height of 0 or less gives null, which callers pass on as "nothing opened".
qo::Reference<ilVQMemoryImg> blankImage(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
}

} // namespace

// "JPEG" gives ".jpeg". An empty type gives ".tiff" with emptyIsTiff and a lone "." without it.
qoString::CString extensionOfType(const qoString::CString& type, bool emptyIsTiff)
{
    qoString::CString extension(".");
    extension.append(type.isEmpty() && emptyIsTiff ? qoString::CString("tiff") : type);
    extension.toLowerCase();
    return extension;
}

qoImageFileManager::~qoImageFileManager()
{
    // Another manager may have become current by now, and destroying this one must not clear that
    // pointer.
    if (sm_theOne == this)
        sm_theOne = nullptr;
}

qoImageFileManager* qoImageFileManager::theOne() { return sm_theOne ? sm_theOne : makeMeTheOne(); }

// With a table of A, B, C and flatFirst C, m_fileIOs stays A, B, C and m_flattenedFileIOs becomes
// C, A, B. The order matters because the searches below stop at the first match.
void qoImageFileManager::registerFileIOs(const qo::vector<qo::Reference<qoImageFileIO>>& table,
                                         qoImageFileIO* flatFirst)
{
    m_fileIOs = table;
    m_flattenedFileIOs.clear();
    if (flatFirst)
        m_flattenedFileIOs.append(qo::Reference<qoImageFileIO>(flatFirst));
    for (const qo::Reference<qoImageFileIO>& format : table) {
        // flatFirst is already at the front, so skipping it here keeps it from being listed twice.
        if (format.get() != flatFirst)
            m_flattenedFileIOs.append(format);
    }
}

qoString::CString qoImageFileManager::guessImageFileType(const qoOS::Filename& file)
{
    qoString::CString extension(file.baseSuffix().asUTF8());
    extension.toLowerCase();
    for (const TypeCode& entry : kTypeCodes) {
        if (extension == entry.extension)
            return qoString::CString(entry.code);
    }
    return qoString::CString();
}

// An empty type is looked up as TIFF, and type itself is not changed. When no format reports a
// size, 0 by 0 is tested, which a minSide of 1 turns down. Both limits are inclusive: with 1 and
// 4000, a 4000 by 1 image passes and a 4001 by 1 image does not.
bool qoImageFileManager::canReadImageFileSize(const qoOS::Filename& file, qoString::CString& type, int maxSide,
                                              int minSide)
{
    const qoString::CString extension = extensionOfType(type, true);
    int width = 0, height = 0;
    for (const qo::Reference<qoImageFileIO>& format : m_fileIOs) {
        // Fresh variables for each format keep what a failed attempt may have written out of the
        // final test.
        int w = 0, h = 0;
        if (format->canRead() && format->matchReadExtension(extension) && format->getFlattenedImageSize(file, w, h)) {
            width = w;
            height = h;
            break;
        }
    }
    return width <= maxSide && height <= maxSide && width >= minSide && height >= minSide;
}

bool qoImageFileManager::canReadImageFileType(const qoString::CString& type)
{
    const qoString::CString extension = extensionOfType(type, false);
    for (const qo::Reference<qoImageFileIO>& format : m_fileIOs) {
        if (format->canRead() && format->matchReadExtension(extension))
            return true;
    }
    return false;
}

bool qoImageFileManager::canWriteImageFileType(const qoString::CString& type)
{
    const qoString::CString extension = extensionOfType(type, false);
    for (const qo::Reference<qoImageFileIO>& format : m_fileIOs) {
        if (format->canWrite() && format->matchWriteExtension(extension))
            return true;
    }
    return false;
}

bool qoImageFileManager::canWriteMultilayerImageFileType(const qoString::CString& type)
{
    const qoString::CString extension = extensionOfType(type, false);
    for (const qo::Reference<qoImageFileIO>& format : m_fileIOs) {
        if (format->canWrite() && format->supportMultiLayers() && format->matchWriteExtension(extension))
            return true;
    }
    return false;
}

bool qoImageFileManager::setFileTypeIfApplicable(const qoString::IString&, const qoString::CString&) { return false; }

// count is written only on success, so the caller's value survives a failure.
bool qoImageFileManager::getImageLayerCount(const qoFileIOContext& context, unsigned int& count)
{
    qoFileMetadata metadata;
    if (!getFileMetadata(context, metadata))
        return false;
    count = unsigned(metadata.m_layerCount);
    return true;
}

qo::Reference<ilVQMemoryImg> qoImageFileManager::openImageIntoLayerStack(qoFileIOContext& context)
{
    qoString::CString type = guessImageFileType(context.m_filename);
    // A file with an unknown or missing extension is tried as TIFF, and the context then carries
    // "tiff" as its type for a later save.
    if (type.isEmpty())
        type = "tiff";
    context.m_fileType = type;
    const qoString::CString extension = extensionOfType(type, false);

    qoImageFileIO* opened = nullptr;
    for (const qo::Reference<qoImageFileIO>& format : m_fileIOs) {
        // Cleared before the format is even tested, so that neither an earlier attempt nor an
        // earlier use of the context can pass for this format's outcome.
        context.m_layersLoaded = false;
        context.m_refusal.clear();
        if (!format->canRead() || !format->supportMultiLayers() || !format->matchReadExtension(extension))
            continue;
        const bool ok = format->open(context);
        if (context.cancelled())
            return nullptr;
        // The flat readers would take a refused layered file's composite for
        // the picture, and its next save would put that over the layers.
        if (context.refused())
            return nullptr;
        // Success alone is not enough: a format that returns true without having loaded layers is
        // passed over, and the search goes on to the next one.
        if (ok && context.m_layersLoaded) {
            opened = format.get();
            break;
        }
    }

    // A document counts as read-only when no registered format writes its type, or when the file
    // itself is read-only on disk.
    const auto readOnly = [&]() {
        return !canWriteImageFileType(type) || qoFileSystemManager::theOne()->isFileReadOnly(context.m_filename);
    };
    qo::Reference<ilVQMemoryImg> result;
    if (opened) {
        // saveLayeredImageToFile tries this format before it searches the list.
        context.m_fileIO = opened;
        result = blankImage(context.m_size.x, context.m_size.y);
        context.m_readOnly = readOnly();
        context.m_image = nullptr;
    } else {
        // An image already in the context is used as it is; the flat readers run only when there
        // is none.
        if (!context.m_image)
            openFlattenedImageFile(context);
        // This reference keeps the picture alive once the context lets go of it.
        qo::Reference<ilVQMemoryImg> flat = context.m_image;
        context.m_image = nullptr;
        int slot = context.m_layerStack;
        // Without a picture the stack is not looked up, so the existing layers are deleted only
        // when there is something to replace them.
        LayerStack* stack = flat ? PaintCore.LayerStackFromHandle(slot) : nullptr;
        if (stack) {
            stack->DeleteAllLayers();
            stack->AddLayer(flat.get(), nullptr, false, false, false, false, ShapeType(0), -2, true, 0, 0, true,
                            nullptr, true);
            context.m_readOnly = readOnly();
            result = blankImage(flat->getWidth(), flat->getHeight());
        }
    }
    // Covers a cancel during the flat read. The stack may already hold the new layer by then, so a
    // null result does not mean that the stack is unchanged.
    if (context.cancelled())
        return nullptr;
    if (result)
        markDone(context);
    return result;
}

qo::Reference<ilVQMemoryImg> qoImageFileManager::openKestrixIntoLayerStack(const qoOS::Filename& file, int stack,
                                                                           qoString::CString& type, float squish,
                                                                           float angle)
{
    // type is set before the importer runs, so the caller gets the code even when no image comes
    // back.
    type = guessImageFileType(file);
    qoKestrixImporter importer;
    const ilSize size = importer.openKestrixFile(file, stack, type, squish, angle);
    return blankImage(size.x, size.y);
}

qo::Reference<ilVQMemoryImg> qoImageFileManager::openKestrixIntoLayerStack(const qoKestrixDocument& document, int stack,
                                                                           float squish, float angle)
{
    qoKestrixImporter importer;
    const ilSize size = importer.drawKestrixDocument(document, stack, squish, angle);
    return blankImage(size.x, size.y);
}

// matched records that some format took the job, whether or not it succeeded. This is what keeps a
// failed layered save from being followed by a flat one over the same file name.
bool qoImageFileManager::saveLayeredImageToFile(qoFileIOContext& context)
{
    const qoString::CString extension = extensionOfType(context.m_fileType, true);
    qoImageFileIO* chosen = nullptr;
    bool matched = false;
    bool ok = false;
    if (context.m_export) {
        // The context's own format is taken on canExport alone; the extension and export options
        // are matched only in the search below.
        if (context.m_fileIO && context.m_fileIO->canExport()) {
            ok = context.m_fileIO->save(context);
            matched = true;
        } else {
            for (const qo::Reference<qoImageFileIO>& format : m_fileIOs) {
                if (format->canExport() && format->matchExportExtension(extension, context.m_exportOptions)) {
                    chosen = format.get();
                    break;
                }
            }
        }
    } else {
        // The writer a save panel chose (or the last open used) may be one
        // the lists leave out, as the native variant is: it saves what it
        // reads.
        qoImageFileIO* own = context.m_fileIO;
        // A format that can write is matched by its write extensions, and one that reports it
        // cannot is matched by its read extensions.
        const bool ownTakes = own && own->supportMultiLayers() &&
                              (own->canWrite() ? own->matchWriteExtension(extension) : own->matchReadExtension(extension));
        if (ownTakes) {
            ok = own->save(context);
            matched = true;
        } else {
            for (const qo::Reference<qoImageFileIO>& format : m_fileIOs) {
                if (format->canWrite() && format->supportMultiLayers() && format->matchWriteExtension(extension)) {
                    chosen = format.get();
                    break;
                }
            }
        }
    }
    if (chosen) {
        matched = true;
        ok = chosen->save(context);
        // The format is remembered only after a successful save, so a failed one leaves the
        // document tied to its earlier format.
        if (ok)
            context.m_fileIO = chosen;
    }
    // Reached by exports too, when no format that can export takes the extension.
    if (!matched)
        ok = saveFlattenedImageToFile(context);
    // ok can be true for a cancelled job; markDone then leaves the status as it is.
    if (ok)
        markDone(context);
    return ok;
}

qoImageFileIO* qoImageFileManager::getPsdFileIO() const { return nullptr; }

// The format is found by its class, not by extension, and the first one registered wins. The list
// keeps ownership of the returned pointer.
qoLayeredTiffIO* qoImageFileManager::getIKTiffFileIO() const
{
    for (const qo::Reference<qoImageFileIO>& format : m_fileIOs) {
        if (qoLayeredTiffIO* tiff = dynamic_cast<qoLayeredTiffIO*>(format.get()))
            return tiff;
    }
    return nullptr;
}

// Layered formats are asked before flat ones, and the first match gives the final answer: if it
// fails, no other format is tried. An unknown extension is looked up as TIFF.
bool qoImageFileManager::getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata)
{
    const qoString::CString extension = extensionOfType(guessImageFileType(context.m_filename), true);
    for (const qo::Reference<qoImageFileIO>& format : m_fileIOs) {
        if (format->canRead() && format->supportMultiLayers() && format->matchReadExtension(extension))
            return format->getFileMetadata(context, metadata);
    }
    for (const qo::Reference<qoImageFileIO>& format : m_flattenedFileIOs) {
        if (format->canRead() && !format->supportMultiLayers() && format->matchReadExtension(extension))
            return format->getFileMetadata(context, metadata);
    }
    return false;
}

bool qoImageFileManager::getSortedImageFilesForDirectory(const qoString::IString& folder,
                                                         std::list<qoOS::Filename>& list)
{
    list.clear();
    qoFileSystemManager* files = qoFileSystemManager::theOne();
    if (!files->getFilesForDirectory(folder, list))
        return false;
    // The empty type is dropped first because canReadImageFileType would otherwise look for a
    // format that takes a bare ".".
    list.remove_if([this](const qoOS::Filename& file) {
        const qoString::CString type = guessImageFileType(file);
        return type.isEmpty() || !canReadImageFileType(type);
    });
    files->sortFileNameList(list);
    return true;
}

bool qoImageFileManager::getNextImageFiles(const qoOS::Filename& file, std::list<qoOS::Filename>& list)
{
    if (!getSortedImageFilesForDirectory(file.dirname(), list))
        return false;
    qoFileSystemManager* files = qoFileSystemManager::theOne();
    // Relies on the list being sorted by the same comparison. The file itself need not be in the
    // list: for pic3 among pic1, pic2 and pic5, the first two are dropped and pic5 remains.
    while (!list.empty() && files->compareFileNames(list.front(), file) <= 0)
        list.pop_front();
    return true;
}

bool qoImageFileManager::getPreviousImageFiles(const qoOS::Filename& file, std::list<qoOS::Filename>& list)
{
    if (!getSortedImageFilesForDirectory(file.dirname(), list))
        return false;
    qoFileSystemManager* files = qoFileSystemManager::theOne();
    for (auto it = list.begin(); it != list.end(); ++it) {
        // Cuts from the first name that is not before the file, so the file itself goes too. The
        // rest stays in ascending order, which puts the nearest previous image at the back of the
        // list.
        if (files->compareFileNames(*it, file) >= 0) {
            list.erase(it, list.end());
            break;
        }
    }
    return true;
}

qoString::IString qoImageFileManager::defaultImagesDirectory()
{
    return qoFileSystemManager::theOne()->defaultUserPicturesDirectory();
}

qoString::IString qoImageFileManager::generateAutoSaveFileName(const qoString::IString& folder,
                                                               const qoString::IString& name,
                                                               const qoString::IString& extension, bool unique)
{
    return qoFileSystemManager::theOne()->generateAutoSaveFileName(folder, name, extension, unique);
}

bool qoImageFileManager::associateFileWithApplicationIfApplicable(const qoString::IString& path)
{
    return qoFileSystemManager::theOne()->associateFileWithApplicationIfApplicable(path);
}
