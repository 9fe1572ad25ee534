/*
 * Sets up the animation manager singleton with its one writer, and turns a context's type code or
 * a path into the text that identifies a format.
 */
#include "qoMacAnimationFileManager.h"

#include "qoFileIOContext.h"
#include "qoMacAnimationFileIO.h"

qoAnimationFileManager* qoAnimationFileManager::makeMeTheOne()
{
    static qoMacAnimationFileManager manager;
    sm_theOne = &manager;
    return sm_theOne;
}

qoMacAnimationFileManager::qoMacAnimationFileManager()
{
    m_fileIOs.append(qo::Reference<qoAnimationFileIO>(new qoMacAnimationFileIO()));
}

qoString::CString qoMacAnimationFileManager::checkFileExt(qoFileIOContext& context)
{
    qoString::CString extension(".");
    // A code of "MP4" gives ".mp4", the dotted form that the writer's extension table compares
    // with.
    extension.append(context.m_fileType.isEmpty() ? qoString::CString("mov") : context.m_fileType);
    extension.toLowerCase();
    return extension;
}

qoString::CString qoMacAnimationFileManager::guessImageFileType(const qoString::IString& path)
{
    return guessAnimationFileType(qoOS::Filename(path));
}
