#pragma once

#include "qoAnimationFileManager.h"

// The animation-file manager of this platform: one writer, qoMacAnimationFileIO.
class qoMacAnimationFileManager : public qoAnimationFileManager
{
public:
    qoMacAnimationFileManager();

    // A dot and the context's type code in lower case; ".mov" without a code.
    qoString::CString checkFileExt(qoFileIOContext& context) override;
    using qoAnimationFileManager::guessAnimationFileType;
    // The guess by the path's extension.
    qoString::CString guessImageFileType(const qoString::IString& path) override;
};
