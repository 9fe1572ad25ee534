#pragma once

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"

namespace qoValueXML {

// The image files of one recording, which lie in the folder of its XML file
// and are numbered across the whole file from 1.
class AttachmentsHandler
{
public:
    explicit AttachmentsHandler(const qoString::IString& folder);

    // The next attachment's name ("%08d." and the extension) and its full path.
    void generateNextAttachment(const qoString::IString& extension, qoString::IString& fullPath,
                                qoString::IString& name);
    // The image stored under name; null unless name is a plain file name that
    // is a regular file of the folder (not a link) holding a readable image,
    // so that a recording reads nothing outside its folder.
    qo::Reference<ilVQMemoryImg> openAttachment(const qoString::IString& name) const;

    const qoString::IString& folder() const { return m_folder; }

private:
    qoString::IString m_folder;
    int m_count = 0;
};

} // namespace qoValueXML
