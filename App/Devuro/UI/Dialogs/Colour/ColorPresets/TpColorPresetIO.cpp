/*
 * Saves a preset store to an XML file and loads it back. Writing wraps the store's own elements in
 * a versioned root; reading runs a SAX parser whose content handler changes the store as elements
 * arrive, so nothing is rolled back when the parse fails later.
 */
#include "TpColorPresetIO.h"

#include <memory>

#include "TpColorPresetContentHandler.h"
#include "TpColorPresets.h"
#include "qoSAXErrorHandler.h"
#include "qoSAXXMLReader.h"
#include "qoXMLFileWriter.h"

const wchar_t* const TpColorPresetIO::sm_documentTag = L"colorPresets";
const wchar_t* const TpColorPresetIO::sm_versionTag = L"version";
const wchar_t* const TpColorPresetIO::sm_version = L"1.1";

TpColorPresetIO::TpColorPresetIO() : TpColorPresetIO(sm_documentTag)
{
}

// The name comes without its extension: "colorPresets" gives "colorPresets.xml".
TpColorPresetIO::TpColorPresetIO(const wchar_t* fileName)
{
    m_path = qoOS::Filename(qoString::plus(qoString::IString(fileName), qoString::IString(L".xml")));
}

bool TpColorPresetIO::write(const qoPersistentDataMap&, bool, uint32_t) const
{
    return false;
}

bool TpColorPresetIO::read(qoPersistentDataMap&) const
{
    return false;
}

bool TpColorPresetIO::write(const TpColorPresets& presets) const
{
    if (m_path.path.isEmpty())
        return false;
    qoXML::XMLFileWriter writer;
    if (!writer.open(m_path.path))
        return false;
    // In this chain the call stands before "&& ok", so each step still runs after a failure and
    // every begun element gets its end; ok stays false once any step has failed.
    bool ok = writer.beginDocument();
    ok = writer.beginElement(sm_documentTag) && ok;
    ok = writer.addAttribute(sm_versionTag, sm_version) && ok;
    ok = presets.write(&writer) && ok;
    ok = writer.endElement() && ok;
    ok = writer.endDocument() && ok;
    // The writer remembers any failed write and then keeps the old file.
    return writer.close() && ok;
}

bool TpColorPresetIO::read(TpColorPresets& presets, int* skipped) const
{
    if (m_path.path.isEmpty())
        return false;
    std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    if (!reader)
        return false;
    TpColorPresetContentHandler content(presets);
    qoXML::SAXErrorHandler errors(&content);
    reader->contentHandler = &content;
    reader->errorHandler = &errors;
    // The count is handed out even when the parse failed, but skipped is left untouched by the two
    // early returns above.
    const bool read = reader->parseURL(m_path.path);
    if (skipped)
        *skipped = content.skippedColors();
    return read;
}
