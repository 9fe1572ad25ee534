/*
 * Names the legacy file after its document tag and runs an XML parse that feeds the preset set
 * through TpBrushPresetContentHandler.
 */
#include "TpBrushPresetIO.h"

#include <memory>

#include "TpBrushPresetContentHandler.h"
#include "qoSAXErrorHandler.h"
#include "qoSAXXMLReader.h"

const wchar_t* const TpBrushPresetIO::sm_documentTag = L"brushPresets";

TpBrushPresetIO::TpBrushPresetIO(bool)
{
    qoString::IString name(sm_documentTag);
    name.append(L".xml");
    m_path = qoOS::Filename(name);
}

bool TpBrushPresetIO::write(const qoPersistentDataMap&, bool, uint32_t) const
{
    return false;
}

bool TpBrushPresetIO::read(qoPersistentDataMap&) const
{
    return false;
}

bool TpBrushPresetIO::read(TpBrushPresets& presets) const
{
    if (m_path.path.isEmpty())
        return false;
    std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    if (!reader)
        return false;
    TpBrushPresetContentHandler content(presets);
    qoXML::SAXErrorHandler errors(&content);
    // The reader is given plain pointers to both handlers, which live in this call, so the parse
    // has to end before it returns.
    reader->contentHandler = &content;
    reader->errorHandler = &errors;
    return reader->parseURL(m_path.path);
}
