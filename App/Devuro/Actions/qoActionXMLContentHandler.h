#pragma once

#include <memory>
#include <string>
#include <vector>

#include "qoActionXMLDataFile.h"
#include "qoDictionary.h"
#include "qoSAXDelegatingContentHandler.h"
#include "qoValueXMLAttachments.h"
#include "qoValueXMLContentHandler.h"
#include "qoVector.h"

// Reads a recording into its data file.  Element names are matched without
// regard to case; elements the format does not list are skipped with their
// content where the format allows them.  Each "dict" of a "properties"
// element goes to a value reader.  The first problem stops the parse with
// its message set.
class qoActionXMLDataFile::ContentHandler : public qoXML::SAXDelegatingContentHandler
{
public:
    // Attachments are looked for in folder.
    ContentHandler(qoActionXMLDataFile& file, const qoString::IString& folder);
    ~ContentHandler() override;

protected:
    bool onStartElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                        const qoString::IString& qName, qoXML::SAXAttributes& attributes) override;
    bool onEndElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                      const qoString::IString& qName) override;
    bool onCharacters(const qoString::IString& text) override;
    void delegateFinished(qoXML::SAXContentHandler* handler) override;

private:
    enum Kind {
        kAction, kActions, kDict, kEvent, kEvents, kProperties, kRecording, kStart, kDuration, kCanvasWidth,
        kCanvasHeight, kType, kTypeid, kUnlisted
    };

    static Kind classify(const qoString::IString& name);
    bool fail(const qoString::IString& text);
    bool unexpected(const qoString::IString& name);
    bool endEvent();
    bool endAction();
    void dropPendingEvents();

    qoActionXMLDataFile& m_file;
    qoValueXML::AttachmentsHandler m_attachments;
    std::vector<Kind> m_open;
    std::wstring m_text; // since the last start tag
    std::unique_ptr<qoValueXML::ContentHandler> m_valueReader;
    qoValueOwner<qoDictionary> m_dictionary; // the dict of the open "properties"

    qoString::IString m_actionType;
    qoValueOwner<qoDictionary> m_actionProperties;
    qo::vector<qoActionEvent*> m_actionEvents; // owned until handed to an action
    float m_actionStart = 0;

    qoString::IString m_eventType; // read, not used: the code makes the event
    long long m_eventTypeId = -1;
    qoValueOwner<qoDictionary> m_eventProperties;
};
