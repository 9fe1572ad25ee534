/*
 * Moves the brush command map to and from its XML file. Writing streams the document straight from
 * the map, while reading parses the whole file into a content handler first and only then hands
 * the pairs over. The folder has to be set before the path without an argument is used, because
 * the constructor knows the file name alone.
 */
#include "TpBrushCmdsIO.h"

#include <memory>

#include "TpBrushCmds.h"
#include "TpBrushCmdsContentHandler.h"
#include "qoSAXErrorHandler.h"
#include "qoSAXXMLReader.h"
#include "qoXMLFileWriter.h"

const wchar_t* const TpBrushCmdsIO::sm_documentTag = L"commands";
const wchar_t* const TpBrushCmdsIO::sm_fileName = L"brushCmds";
const wchar_t* const TpBrushCmdsIO::sm_versionTag = L"version";
const wchar_t* const TpBrushCmdsIO::sm_commandTag = L"command";
const wchar_t* const TpBrushCmdsIO::sm_cmdIdTag = L"cmdId";
const wchar_t* const TpBrushCmdsIO::sm_burshIdTag = L"brushId";
const wchar_t* const TpBrushCmdsIO::sm_version = L"1.0";

TpBrushCmdsIO::TpBrushCmdsIO()
{
    m_path = qoOS::Filename(qoString::plus(qoString::IString(sm_fileName), qoString::IString(L".xml")));
}

bool TpBrushCmdsIO::write(const qoPersistentDataMap&, bool, uint32_t) const
{
    return false;
}

bool TpBrushCmdsIO::read(qoPersistentDataMap&) const
{
    return false;
}

bool TpBrushCmdsIO::write(const TpBrushCmds& cmds) const
{
    return write(cmds, m_path.path);
}

bool TpBrushCmdsIO::write(const TpBrushCmds& cmds, const qoString::IString& path) const
{
    if (path.isEmpty())
        return false;
    qoXML::XMLFileWriter writer;
    if (!writer.open(path))
        return false;
    bool ok = writer.beginDocument();
    // The call stands before "&& ok" so that it runs even after a failure, which keeps begin and
    // end calls paired; ok remembers the first failure.
    ok = writer.beginElement(sm_documentTag) && ok;
    ok = writer.addAttribute(sm_versionTag, sm_version) && ok;
    ok = cmds.write(&writer) && ok;
    ok = writer.endElement() && ok;
    ok = writer.endDocument() && ok;
    // The writer remembers any failed write and then keeps the old file.
    return writer.close() && ok;
}

bool TpBrushCmdsIO::read(TpBrushCmds& cmds) const
{
    if (m_path.path.isEmpty())
        return false;
    std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    if (!reader)
        return false;
    TpBrushCmdsContentHandler content;
    qoXML::SAXErrorHandler errors(&content);
    // The reader is given plain pointers, so both handlers must live until parseURL has returned.
    reader->contentHandler = &content;
    reader->errorHandler = &errors;
    // A file that does not read whole adds no pair: a cut one would keep
    // some and lose others.
    if (!reader->parseURL(m_path.path))
        return false;
    // The pairs go over in file order, so when two of them carry the same id the later one stands.
    for (const TpBrushCmdsContentHandler::Pair& pair : content.pairs())
        cmds.add(pair.first, pair.second);
    return true;
}
