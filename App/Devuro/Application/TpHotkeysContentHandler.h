#pragma once

#include "qoIString.h"
#include "qoSAXContentHandler.h"

class TpHotkeyHandler;

// Reads the `command` elements of a hotkeys file into a hotkey handler (the
// element names in any letter case).  An entry is applied only when its
// cmdId is a command number and its key is 0 or a key that can be bound,
// both plain unsigned decimals; any other entry is logged with the file's
// name and skipped, so that a damaged file cannot take Escape away from
// cancelling.
class TpHotkeysContentHandler : public qoXML::SAXContentHandler
{
public:
    TpHotkeysContentHandler(TpHotkeyHandler& handler, const qoString::IString& path);

    bool startElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                      const qoString::IString& qName, qoXML::SAXAttributes& attributes) override;

private:
    void skip(const qoString::IString& cmdId, const qoString::IString& key, const wchar_t* why) const;

    TpHotkeyHandler& m_handler;
    qoString::IString m_path;
};
