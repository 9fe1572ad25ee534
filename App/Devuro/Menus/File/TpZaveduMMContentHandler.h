#pragma once

#include <memory>

#include "TpMMDefinition.h"
#include "qoPersistentDataMap.h"
#include "qoSAXContentHandler.h"

// Reads the tool-ring menus file into a map of menus.  Element names match
// without regard to letter case; a menu with fewer than eight commands is
// filled with 9999, more are cut to eight, and a key read before keeps its
// first menu.  Stops the parse at a root of version "1.0".
class TpZaveduMMContentHandler : public qoXML::SAXContentHandler
{
public:
    // The command of a position the file leaves out: no valid command, so the
    // position shows the command table's fallback.
    static constexpr uint32_t sm_missingCmd = 9999;

    explicit TpZaveduMMContentHandler(qoPersistentDataMap& map);
    ~TpZaveduMMContentHandler() override;

    bool endDocument() override;
    bool endElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                    const qoString::IString& qName) override;
    bool startDocument() override;
    bool startElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                      const qoString::IString& qName, qoXML::SAXAttributes& attributes) override;

private:
    void forgetMenu();

    qoPersistentDataMap& m_map;
    std::unique_ptr<TpMMDefinition> m_definition; // the MM element being read
    qo::vector<uint32_t> m_cmds;                  // at most eight
    qoString::IString m_key;
};
