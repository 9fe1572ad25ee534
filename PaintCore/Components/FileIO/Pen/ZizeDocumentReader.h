#pragma once

#include <string>

#include "ZizeDocument.h"
#include "ZizeDocumentSerializer.h"
#include "ZizeInkMLDefinitions.h"
#include "ZizeSmartPointer.h"

namespace Zize {

// Reads an InkML file into a new document and new definitions.
class DocumentReader
{
public:
    explicit DocumentReader(const char* fileName);
    DocumentReader(const DocumentReader&) = delete;
    DocumentReader& operator=(const DocumentReader&) = delete;

    // Whether the whole file was read (the document's completeness).
    bool readDocFromFile();

    SmartPointer<Document> getDocument() const { return m_document; }
    SmartPointer<InkMLDefinitions> getDefinitions() const { return m_definitions; }

private:
    std::string m_fileName;
    SmartPointer<Document> m_document;
    SmartPointer<InkMLDefinitions> m_definitions;
    DocumentSerializer m_serializer;
};

} // namespace Zize
