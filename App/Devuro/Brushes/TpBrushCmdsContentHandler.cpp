/*
 * Collects the pairs of the brush command file while the SAX reader walks it, without touching the
 * brush command map. An element with the document's name decides by its version whether the parse
 * goes on, and each command element may add one pair.
 */
#include "TpBrushCmdsContentHandler.h"

#include "TpBrushCmds.h"
#include "TpBrushCmdsIO.h"
#include "qoSAXAttributes.h"
#include "qoXMLConversion.h"

bool TpBrushCmdsContentHandler::characters(const qoString::IString&)
{
    return true;
}

bool TpBrushCmdsContentHandler::endDocument()
{
    return true;
}

bool TpBrushCmdsContentHandler::endElement(const qoString::IString&, const qoString::IString&,
                                           const qoString::IString&)
{
    return true;
}

bool TpBrushCmdsContentHandler::startDocument()
{
    return true;
}

bool TpBrushCmdsContentHandler::startElement(const qoString::IString&, const qoString::IString& localName,
                                             const qoString::IString&, qoXML::SAXAttributes& attributes)
{
    if (qoXML::StringIs(localName, TpBrushCmdsIO::sm_documentTag)) {
        const qoString::IString version = attributes.getValueFromName(L"", TpBrushCmdsIO::sm_versionTag);
        // The version must begin with "1.", so 1.0 and 1.7 go on while 2.0 and 10.0 stop the
        // parse.
        if (version.find(L"1.") == 0)
            return true;
        message.format(L"The brush command file's version \"%S\" is not read.", version.asWChar());
        return false;
    }
    if (qoXML::StringIs(localName, TpBrushCmdsIO::sm_commandTag)) {
        const qoString::IString brushId = attributes.getValueFromName(L"", TpBrushCmdsIO::sm_burshIdTag);
        // Wider than the ids so that a stored number beyond them is seen and
        // dropped instead of wrapping.
        const uint64_t cmdId =
            qoXML::StringToUnsignedLongInteger(attributes.getValueFromName(L"", TpBrushCmdsIO::sm_cmdIdTag), 0);
        // The limit is tested before the narrowing, since 4294977296 would otherwise turn into
        // 10000 and name a wrong brush. Numbers below 10000 pass here and are left for the map to
        // ignore.
        if (!brushId.isEmpty() && cmdId <= TpBrushCmds::kLastAssignedId)
            m_pairs.emplace_back(uint32_t(cmdId), brushId);
    }
    return true;
}
