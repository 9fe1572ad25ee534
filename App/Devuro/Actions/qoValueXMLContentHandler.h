#pragma once

#include <string>
#include <vector>

#include "qoSAXDelegatingContentHandler.h"
#include "qoValue.h"
#include "qoValueXMLAttachments.h"

namespace qoValueXML {

// Reads exactly one root value element (a dict, an array or a simple value)
// and keeps the value it built.  Element names are matched without regard to
// case; string text is kept as it is, keys and numbers without the white
// space around them.  Nested dicts and arrays are read on one stack of open
// containers, which may be at most kMaxDepth deep, so that no file can
// exhaust the program's stack.  A problem stops the parse with the message set.
class ContentHandler : public qoXML::SAXDelegatingContentHandler
{
public:
    static const int kMaxDepth = 200;

    // The attachments handler of the file being read; borrowed.
    explicit ContentHandler(const AttachmentsHandler& attachments);
    ~ContentHandler() override;

    // True once the root element has ended.
    bool finished() const { return m_state == kDone; }
    // The root value, which the handler keeps; null until finished, and for a
    // root null.
    qoValue* value() const { return finished() ? m_root : nullptr; }
    // Hands the finished root value over; the handler keeps nothing.
    qoValueOwner<qoValue> takeValue();

protected:
    bool onStartElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                        const qoString::IString& qName, qoXML::SAXAttributes& attributes) override;
    bool onEndElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                      const qoString::IString& qName) override;
    bool onCharacters(const qoString::IString& text) override;
    void delegateFinished(qoXML::SAXContentHandler* handler) override;

private:
    enum State { kBegin, kInDict, kInKey, kAfterKey, kDictValue, kInArray, kArrayValue, kRootSimple, kDone };
    enum Name { kDict, kArray, kKey, kString, kInteger, kReal, kTrue, kFalse, kImage, kNull, kOther };

    static Name classify(const qoString::IString& name);
    static bool isSimple(Name name) { return name >= kString && name <= kNull; }

    bool fail(const wchar_t* text);
    // Opens a dict or array inside the open container (or as the root).
    bool openContainer(Name name);
    // Starts a simple value; the image's path is read from its attributes.
    bool openSimple(Name name, qoXML::SAXAttributes& attributes, State next);
    // The simple value just ended, made from its text; false (with the
    // message set) when its image cannot be opened.
    bool buildSimple(qoValue*& value);
    void closeContainer();

    struct Frame
    {
        qoValue* container; // held by its parent, the root by the handler
        bool isDictionary;
        qoString::IString key;
    };

    const AttachmentsHandler& m_attachments;
    State m_state = kBegin;
    qoValue* m_root = nullptr; // owned
    std::vector<Frame> m_open;
    Name m_simple = kOther;    // the simple value being read
    qoString::IString m_imagePath;
    std::wstring m_text;       // since the last start tag
};

} // namespace qoValueXML
