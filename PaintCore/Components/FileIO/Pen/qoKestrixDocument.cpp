/*
 * Chooses one of two readers by the file type when constructed and afterwards answers from
 * whichever was made, with null and false when neither was.
 */
#include "qoKestrixDocument.h"

#include <string>

#include "ZizeDocumentReader.h"
#include "ZizeWpiParser.h"
#include "qoFilename.h"
#include "qoPathText.h"

qoKestrixDocument::qoKestrixDocument(const qoOS::Filename& file, const qoString::CString& type)
{
    const std::string name = qoOS::toUTF8(file.path);
    if (type == "WPI") {
        m_wpi = std::make_unique<Zize::WpiParser>(name.c_str());
    } else if (type == "WAC") {
        m_inkml = std::make_unique<Zize::DocumentReader>(name.c_str());
        m_inkml->readDocFromFile();
    }
}

// Defined here because unique_ptr needs the complete reader types to delete them, and the header
// only declares them.
qoKestrixDocument::~qoKestrixDocument() = default;

Zize::Document* qoKestrixDocument::get() const
{
    if (m_wpi)
        return m_wpi->getDocument().get();
    return m_inkml ? m_inkml->getDocument().get() : nullptr;
}

bool qoKestrixDocument::complete() const { return get() && get()->m_complete; }
