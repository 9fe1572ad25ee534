/*
 * Ties one file name to a new document and definitions, and reports the completeness flag that the
 * serializer sets.
 */
#include "ZizeDocumentReader.h"

namespace Zize {

DocumentReader::DocumentReader(const char* fileName)
    : m_fileName(fileName ? fileName : ""), m_document(new Document), m_definitions(new InkMLDefinitions),
      m_serializer(*m_document)
{
}

bool DocumentReader::readDocFromFile()
{
    m_serializer.DeSerialize(m_fileName.c_str(), *m_definitions);
    return m_document->m_complete;
}

} // namespace Zize
