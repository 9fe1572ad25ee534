/*
 * Names the image files of a recording while it is written, and opens them again by name while it
 * is read, within one folder.
 */
#include "qoValueXMLAttachments.h"

#include <sys/stat.h>

#include "qoFileIOContext.h"
#include "qoFilename.h"
#include "qoImageFileManager.h"
#include "qoPathText.h"

namespace qoValueXML {

namespace {

bool isPlainFileName(const qoString::IString& name)
{
    if (name.isEmpty() || name == L"." || name == L"..")
        return false;
    // A slash, as in a/b, would let the name lead out of the folder.
    return name.find(L'/') == qoString::String::npos;
}

} // namespace

AttachmentsHandler::AttachmentsHandler(const qoString::IString& folder) : m_folder(folder) {}

void AttachmentsHandler::generateNextAttachment(const qoString::IString& extension, qoString::IString& fullPath,
                                                qoString::IString& name)
{
    // Counting before formatting makes the first name 00000001.tif for the extension tif.
    ++m_count;
    name.format(L"%08d.%S", m_count, extension.asWChar());
    fullPath = qoOS::Filename::join(m_folder, name);
}

qo::Reference<ilVQMemoryImg> AttachmentsHandler::openAttachment(const qoString::IString& name) const
{
    if (!isPlainFileName(name))
        return nullptr;
    const qoString::IString path = qoOS::Filename::join(m_folder, name);
    struct stat info;
    // lstat does not follow a symbolic link, so a link fails the S_ISREG test just as a directory
    // does.
    if (lstat(qoOS::toUTF8(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    qoFileIOContext context;
    context.m_filename = path;
    if (!qoImageFileManager::theOne()->openFlattenedImageFile(context))
        return nullptr;
    return context.m_image;
}

} // namespace qoValueXML
