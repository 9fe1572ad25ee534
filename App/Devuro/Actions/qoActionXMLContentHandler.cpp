/*
 * Turns the XML reader's callbacks into actions in the data file. A stack of open element kinds
 * decides at a start tag which children are allowed and which fields to clear; values and finished
 * parts are stored at the matching end tag. A dict is passed to a value reader, whose result waits
 * until its properties element closes. A closing event joins the pending events, and a closing
 * action takes them, with its properties and start time, into the data file's list. A refusal
 * records a message and returns false.
 */
#include "qoActionXMLContentHandler.h"

#include "qoAction.h"
#include "qoActionEvent.h"
#include "qoActionFactory.h"
#include "qoEventFactory.h"
#include "qoXMLConversion.h"

namespace {

qoString::IString trimmed(const std::wstring& text)
{
    qoString::IString out(text.c_str());
    out.stripSpaces();
    out.rstripSpaces();
    return out;
}

// A side of the canvas: a whole number of at most nine digits; 0 for
// anything else, which leaves the size unknown.
int canvasSide(const std::wstring& text)
{
    const std::wstring digits = trimmed(text).asWChar();
    // Nine digits stay below the int limit of 2147483647, so stoi cannot overflow: "640" gives
    // 640, while "-5", "12.5" and "1234567890" give 0.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of(L"0123456789") != std::wstring::npos)
        return 0;
    return std::stoi(digits);
}

} // namespace

qoActionXMLDataFile::ContentHandler::ContentHandler(qoActionXMLDataFile& file, const qoString::IString& folder)
    : m_file(file), m_attachments(folder)
{
}

qoActionXMLDataFile::ContentHandler::~ContentHandler()
{
    dropPendingEvents();
}

// Deletes the events not yet handed to an action, then empties the list so that a second call, or
// the destructor, does not delete them again.
void qoActionXMLDataFile::ContentHandler::dropPendingEvents()
{
    for (qoActionEvent* event : m_actionEvents)
        delete event;
    m_actionEvents.clear();
}

qoActionXMLDataFile::ContentHandler::Kind qoActionXMLDataFile::ContentHandler::classify(const qoString::IString& name)
{
    static const struct
    {
        const wchar_t* text;
        Kind kind;
    } kinds[] = {{L"action", kAction},       {L"actions", kActions},     {L"dict", kDict},
                 {L"event", kEvent},         {L"events", kEvents},       {L"properties", kProperties},
                 {L"recording", kRecording}, {L"start", kStart},         {L"duration", kDuration},
                 {L"canvasWidth", kCanvasWidth}, {L"canvasHeight", kCanvasHeight},
                 {L"type", kType},           {L"typeid", kTypeid}};
    for (const auto& k : kinds)
        if (qoXML::StringIs(name, k.text))
            return k.kind;
    return kUnlisted;
}

bool qoActionXMLDataFile::ContentHandler::fail(const qoString::IString& text)
{
    message = text;
    return false;
}

bool qoActionXMLDataFile::ContentHandler::unexpected(const qoString::IString& name)
{
    return fail(qoString::plus(L"unexpected element: ", name));
}

bool qoActionXMLDataFile::ContentHandler::onStartElement(const qoString::IString& namespaceURI,
                                                         const qoString::IString& localName,
                                                         const qoString::IString& qName,
                                                         qoXML::SAXAttributes& attributes)
{
    // Only text after the latest start tag counts, which drops the white space between elements
    // before a value begins.
    m_text.clear();
    const Kind kind = classify(localName);
    if (m_open.empty()) {
        if (kind != kRecording)
            return fail(L"expected recording element");
    } else {
        switch (m_open.back()) {
        case kRecording:
            if (kind != kActions && kind != kDuration && kind != kCanvasWidth && kind != kCanvasHeight &&
                kind != kUnlisted)
                return unexpected(localName);
            break;
        case kActions:
            if (kind != kAction)
                return fail(L"expected action element");
            // Each action starts from cleared fields, so one without a start element begins at 0
            // rather than at the time of the action before it.
            m_actionType = qoString::IString();
            m_actionProperties.reset();
            dropPendingEvents();
            m_actionStart = 0;
            break;
        case kAction:
            if (kind != kEvents && kind != kProperties && kind != kStart && kind != kType && kind != kUnlisted)
                return unexpected(localName);
            break;
        case kEvents:
            if (kind != kEvent)
                return fail(L"expected event element");
            m_eventType = qoString::IString();
            // -1 marks a typeid not seen yet; endEvent refuses the event if it is still negative.
            m_eventTypeId = -1;
            m_eventProperties.reset();
            break;
        case kEvent:
            if (kind != kProperties && kind != kType && kind != kTypeid && kind != kUnlisted)
                return unexpected(localName);
            break;
        case kProperties:
            if (kind == kDict) {
                if (m_dictionary)
                    return fail(qoString::plus(qoString::plus(L"multiple ", localName), L" elements not permitted"));
                // The dict is not pushed on m_open: the value reader gets its start tag, and
                // kProperties stays on top until the properties element ends.
                m_valueReader = std::make_unique<qoValueXML::ContentHandler>(m_attachments);
                return startDelegateOnElement(m_valueReader.get(), namespaceURI, localName, qName, attributes);
            }
            if (kind != kUnlisted)
                return unexpected(localName);
            break;
        // A value element may hold text only. Even an unlisted child is refused, since its start
        // tag would clear the text read so far.
        case kStart:
        case kDuration:
        case kCanvasWidth:
        case kCanvasHeight:
        case kType:
        case kTypeid:
            return unexpected(localName);
        case kUnlisted:
        case kDict: // never open: a dict goes to the value reader
            // Everything inside a skipped element is pushed as unlisted whatever its name, so an
            // action nested in one is neither checked nor created when it ends.
            m_open.push_back(kUnlisted);
            return true;
        }
    }
    // An element without a dict then ends with no dictionary, instead of one left from an earlier
    // element.
    if (kind == kProperties)
        m_dictionary.reset();
    m_open.push_back(kind);
    return true;
}

void qoActionXMLDataFile::ContentHandler::delegateFinished(qoXML::SAXContentHandler*)
{
    qoValueOwner<qoValue> value = m_valueReader->takeValue();
    m_valueReader.reset();
    // The element was a dict, so its value is a dictionary.
    m_dictionary.reset(dynamic_cast<qoDictionary*>(value.release()));
}

bool qoActionXMLDataFile::ContentHandler::onEndElement(const qoString::IString&, const qoString::IString&,
                                                       const qoString::IString&)
{
    if (m_open.empty())
        return true;
    const Kind kind = m_open.back();
    m_open.pop_back();
    // type and properties are let in only under an action or an event, so below, a parent other
    // than kEvent is kAction.
    const Kind parent = m_open.empty() ? kUnlisted : m_open.back();
    switch (kind) {
    case kStart:
        m_actionStart = qoXML::StringToFloat(trimmed(m_text), 0);
        return true;
    case kDuration:
        m_file.setDuration(qoXML::StringToFloat(trimmed(m_text), 0));
        return true;
    case kCanvasWidth:
        // Width and height arrive in separate elements, so each passes the other side's current
        // value back unchanged.
        m_file.setCanvasSize(canvasSide(m_text), m_file.canvasHeight());
        return true;
    case kCanvasHeight:
        m_file.setCanvasSize(m_file.canvasWidth(), canvasSide(m_text));
        return true;
    case kType:
        (parent == kEvent ? m_eventType : m_actionType) = trimmed(m_text);
        return true;
    case kTypeid:
        m_eventTypeId = qoXML::StringToLongInteger(trimmed(m_text), 0);
        return true;
    case kProperties:
        (parent == kEvent ? m_eventProperties : m_actionProperties) = std::move(m_dictionary);
        return true;
    case kEvent:
        return endEvent();
    case kAction:
        return endAction();
    default:
        return true;
    }
}

// Makes the event once all its children are read, so typeid and properties may come in either
// order. The limit is checked before the cast: 65537 cast to 16 bits would become 1.
bool qoActionXMLDataFile::ContentHandler::endEvent()
{
    if (m_eventTypeId < 0)
        return fail(L"missing or invalid typeid element");
    // A code is 16 bits; a larger id names no event rather than another one.
    qoActionEvent* event =
        m_eventTypeId <= 0xffff ? qoEventFactory::instance()->createEvent((unsigned short)m_eventTypeId) : nullptr;
    if (!event) {
        qoString::IString text;
        text.format(L"invalid event typeid: %lld", m_eventTypeId);
        return fail(text);
    }
    if (m_eventProperties)
        event->setProperties(m_eventProperties.get());
    m_eventProperties.reset();
    m_actionEvents.append(event);
    return true;
}

bool qoActionXMLDataFile::ContentHandler::endAction()
{
    if (m_actionType.isEmpty())
        return fail(L"missing or empty type element");
    qoAction* action = qoActionFactory::instance()->createAction(qoString::CString(m_actionType.asUTF8()),
                                                                 m_actionProperties.get(), m_actionEvents);
    m_actionProperties.reset();
    // On a null action the events stay in m_actionEvents and the destructor deletes them; clearing
    // the list before this check would leak them.
    if (!action)
        return fail(qoString::plus(L"invalid action type: ", m_actionType));
    // The action has taken the events over.
    m_actionEvents.clear();
    action->setStartTime(m_actionStart);
    m_file.actions().addAction(action);
    return true;
}

bool qoActionXMLDataFile::ContentHandler::onCharacters(const qoString::IString& text)
{
    // A parser may deliver one text in several pieces, so "12" and "8.5" have to join into 128.5.
    m_text.append(text.asWChar(), text.length());
    return true;
}
