/*
 * Builds a tree of values from the parse events of an XML file. A start tag opens a container,
 * pushed on m_open, or a key or simple value; characters gather in m_text; an end tag turns that
 * text into a key or value, or closes the container on top of the stack. m_state records what may
 * come next, and a start tag that does not fit stops the parse through fail. The tree hangs from
 * m_root as soon as a root container opens, until takeValue hands it over or the destructor
 * releases it.
 */
#include "qoValueXMLContentHandler.h"

#include "qoArray.h"
#include "qoDictionary.h"
#include "qoImageValue.h"
#include "qoNumberValue.h"
#include "qoSAXAttributes.h"
#include "qoStringValue.h"
#include "qoXMLConversion.h"

namespace qoValueXML {

namespace {

qoString::IString trimmed(const std::wstring& text)
{
    qoString::IString out(text.c_str());
    out.stripSpaces();
    out.rstripSpaces();
    return out;
}

} // namespace

ContentHandler::ContentHandler(const AttachmentsHandler& attachments) : m_attachments(attachments) {}

ContentHandler::~ContentHandler()
{
    if (m_root)
        m_root->release();
}

qoValueOwner<qoValue> ContentHandler::takeValue()
{
    if (!finished())
        return nullptr;
    qoValue* root = m_root;
    // Forgotten here so that the destructor does not release it as well. A second call returns
    // null although finished stays true.
    m_root = nullptr;
    return qoValueOwner<qoValue>(root);
}

ContentHandler::Name ContentHandler::classify(const qoString::IString& name)
{
    static const struct
    {
        const wchar_t* text;
        Name name;
    } names[] = {{L"dict", kDict},       {L"array", kArray}, {L"key", kKey},     {L"string", kString},
                 {L"integer", kInteger}, {L"real", kReal},   {L"true", kTrue},   {L"false", kFalse},
                 {L"image", kImage},     {L"null", kNull}};
    for (const auto& n : names)
        if (qoXML::StringIs(name, n.text))
            return n.name;
    return kOther;
}

bool ContentHandler::fail(const wchar_t* text)
{
    // The false result lets a caller set the message and stop the parse in one statement.
    message = text;
    return false;
}

bool ContentHandler::openContainer(Name name)
{
    // With 200 containers open the next one is refused. Closing one makes room again, so this
    // limits the depth and not the number of containers.
    if (int(m_open.size()) >= kMaxDepth)
        return fail(L"values nested deeper than 200 levels");
    qoValue* container = name == kDict ? static_cast<qoValue*>(new qoDictionary) : new qoArray;
    // The parent holds the new container at once, so that a failed read
    // releases everything through the root.
    if (m_open.empty()) {
        m_root = container;
    } else if (m_open.back().isDictionary) {
        // This reference points into m_open, so the parent is dealt with before the push_back
        // below, which may move the frames.
        Frame& parent = m_open.back();
        static_cast<qoDictionary*>(parent.container)->setValueForKey(parent.key, container);
        parent.key = qoString::IString();
    } else {
        static_cast<qoArray*>(m_open.back().container)->addValue(container);
    }
    m_open.push_back({container, name == kDict, qoString::IString()});
    m_state = name == kDict ? kInDict : kInArray;
    return true;
}

bool ContentHandler::openSimple(Name name, qoXML::SAXAttributes& attributes, State next)
{
    m_simple = name;
    // The path has to be kept now: attributes come with the start tag, while the image is opened
    // at the end tag.
    if (name == kImage) {
        m_imagePath = attributes.getValueFromName(qoString::IString(), L"path");
        if (m_imagePath.isEmpty())
            return fail(L"missing path attribute");
    }
    m_state = next;
    return true;
}

bool ContentHandler::onStartElement(const qoString::IString&, const qoString::IString& localName,
                                    const qoString::IString&, qoXML::SAXAttributes& attributes)
{
    // Drops the white space gathered between elements, which would otherwise lead the text of the
    // next string.
    m_text.clear();
    const Name name = classify(localName);
    switch (m_state) {
    case kBegin:
        if (name == kDict || name == kArray)
            return openContainer(name);
        if (isSimple(name))
            return openSimple(name, attributes, kRootSimple);
        // A key does not count as a simple value, so as a root it fails here like an unknown name.
        return fail(L"unrecognized tag");
    case kInDict:
        if (name != kKey)
            return fail(L"next element must be a key");
        m_state = kInKey;
        return true;
    case kInKey:
        return fail(L"can't have nested element in key element");
    case kAfterKey:
    case kInArray:
        if (name == kDict || name == kArray)
            return openContainer(name);
        // The state chosen here tells onEndElement where the value goes, under the waiting key or
        // into the array.
        if (isSimple(name))
            return openSimple(name, attributes, m_state == kAfterKey ? kDictValue : kArrayValue);
        return fail(L"unrecognized tag");
    case kDictValue:
    case kArrayValue:
        if (isSimple(name) || name == kDict)
            return fail(L"can't have nested simple values");
        if (name == kArray)
            return fail(L"can't declare array here");
        return fail(L"unrecognized tag");
    case kRootSimple:
        return fail(L"can't have nested element within simple value");
    case kDone:
        return fail(L"can only handle a single root value");
    }
    return false;
}

bool ContentHandler::buildSimple(qoValue*& value)
{
    value = nullptr;
    switch (m_simple) {
    case kString:
        value = new qoStringValue(qoString::IString(m_text.c_str()));
        return true;
    case kInteger: {
        const qoString::IString text = trimmed(m_text);
        // The minus sign picks the type: -5 becomes a signed long and 42 an unsigned one, which
        // leaves room for numbers above the signed range.
        if (text.find(L'-') != qoString::String::npos)
            value = new qoNumberValue(long(qoXML::StringToLongInteger(text, 0)));
        else
            value = new qoNumberValue((unsigned long)qoXML::StringToUnsignedLongInteger(text, 0));
        return true;
    }
    case kReal:
        value = new qoNumberValue(qoXML::StringToDouble(trimmed(m_text), 0));
        return true;
    case kTrue:
    case kFalse:
        value = new qoNumberValue(m_simple == kTrue);
        return true;
    case kImage: {
        qo::Reference<ilVQMemoryImg> image = m_attachments.openAttachment(m_imagePath);
        if (!image)
            return fail(L"can't open image file");
        value = new qoImageValue(image.get());
        return true;
    }
    default:
        // A null element succeeds with a null pointer, so failure shows in the return value and
        // not in the pointer.
        return true; // null
    }
}

void ContentHandler::closeContainer()
{
    // Only the frame goes; the closed container stays with its parent or with m_root.
    m_open.pop_back();
    if (m_open.empty())
        m_state = kDone;
    else
        m_state = m_open.back().isDictionary ? kInDict : kInArray;
}

bool ContentHandler::onEndElement(const qoString::IString&, const qoString::IString&, const qoString::IString&)
{
    // The state alone tells which element ends, as the parser pairs start and end tags. A root
    // dict with the key a and the integer 5 passes through kInDict, kInKey, kAfterKey, kDictValue,
    // kInDict and kDone.
    switch (m_state) {
    case kInDict:
    case kInArray:
        closeContainer();
        return true;
    case kInKey:
        m_open.back().key = trimmed(m_text);
        m_state = kAfterKey;
        return true;
    case kAfterKey:
        // The dict ended right after a key, which leaves that key without a value.
        return fail(L"unexpected end of dictionary");
    case kDictValue:
    case kArrayValue:
    case kRootSimple: {
        qoValue* value = nullptr;
        if (!buildSimple(value))
            return false;
        if (m_state == kRootSimple) {
            m_root = value;
            m_state = kDone;
        } else if (m_state == kDictValue) {
            Frame& dict = m_open.back();
            static_cast<qoDictionary*>(dict.container)->setValueForKey(dict.key, value);
            dict.key = qoString::IString();
            m_state = kInDict;
        } else {
            static_cast<qoArray*>(m_open.back().container)->addValue(value);
            m_state = kInArray;
        }
        return true;
    }
    case kBegin:
    case kDone:
        return true;
    }
    return false;
}

bool ContentHandler::onCharacters(const qoString::IString& text)
{
    // A parser may deliver one text in several parts, so each part is appended.
    m_text.append(text.asWChar(), text.length());
    return true;
}

// onStartElement deals with the elements itself and hands none to a delegate, so there is nothing
// to collect.
void ContentHandler::delegateFinished(qoXML::SAXContentHandler*) {}

} // namespace qoValueXML
