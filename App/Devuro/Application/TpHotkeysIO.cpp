#include "TpHotkeysIO.h"

#include "TpHotkeyHandler.h"
#include "TpHotkeysContentHandler.h"
#include "TpOutsideXMLFile.h"
#include "qoXMLConversion.h"
#include "qoXMLFileWriter.h"

const wchar_t* const TpHotkeysIO::sm_fileName = L"customizedHotkeys";
const wchar_t* const TpHotkeysIO::sm_documentTag = L"hotkeys";
const wchar_t* const TpHotkeysIO::sm_versionTag = L"version";
const wchar_t* const TpHotkeysIO::sm_versionVal = L"1.0";
const wchar_t* const TpHotkeysIO::sm_commandTag = L"command";
const wchar_t* const TpHotkeysIO::sm_cmdIdTag = L"cmdId";
const wchar_t* const TpHotkeysIO::sm_keyValTag = L"key";

TpHotkeysIO::TpHotkeysIO()
{
    qoString::IString name(sm_fileName);
    name.append(L".xml");
    testSetFilename(name);
}

bool TpHotkeysIO::write(const TpHotkeyHandler& handler) const
{
    return write(handler, m_path.path);
}

bool TpHotkeysIO::read(TpHotkeyHandler& handler) const
{
    return read(handler, m_path.path);
}

bool TpHotkeysIO::write(const TpHotkeyHandler& handler, const qoString::IString& path) const
{
    if (path.isEmpty())
        return false;
    qoXML::XMLFileWriter writer;
    if (!writer.open(path))
        return false;
    bool ok = writer.beginDocument();
    ok = writer.beginElement(sm_documentTag) && ok;
    ok = writer.addAttribute(sm_versionTag, sm_versionVal) && ok;
    ok = write(handler, &writer) && ok;
    ok = writer.endElement() && ok;
    ok = writer.endDocument() && ok;
    return writer.close() && ok;
}

bool TpHotkeysIO::write(const TpHotkeyHandler& handler, qoXML::XMLFileWriter* writer) const
{
    bool ok = true;
    for (const auto& binding : handler.commandMap()) {
        const int key = binding.second.empty() ? 0 : binding.second.front();
        if (key == handler.getDefaultCommandHotkey(binding.first))
            continue;
        ok = writer->beginElement(sm_commandTag) && ok;
        ok = writer->addAttribute(sm_cmdIdTag, qoXML::UnsignedIntegerToString(unsigned(binding.first))) && ok;
        ok = writer->addAttribute(sm_keyValTag, qoXML::UnsignedIntegerToString(unsigned(key))) && ok;
        ok = writer->endElement() && ok;
    }
    return ok;
}

bool TpHotkeysIO::read(TpHotkeyHandler& handler, const qoString::IString& path) const
{
    if (path.isEmpty())
        return false;
    TpHotkeysContentHandler content(handler, path);
    const TpOutsideXMLFile::Outcome outcome = TpOutsideXMLFile::read(path, sm_documentTag, content);
    handler.syncHotkeyCommandMap();
    return outcome == TpOutsideXMLFile::kRead;
}

bool TpHotkeysIO::write(const qoPersistentDataMap&, bool, uint32_t) const
{
    return false;
}

bool TpHotkeysIO::read(qoPersistentDataMap&) const
{
    return false;
}
