/*
 * Loads a recording from XML into the action list and saves a given list to the same path. read()
 * runs the parser with a content handler that fills the list, duration and canvas size, and with a
 * recorder that keeps the parser's complaint. write() sends the caller's list, not the one read,
 * through writeAction and writeEvent, with the duration and canvas size set beforehand. Both use
 * the path's folder for attachments and leave the reason for a failure in the error text.
 */
#include "qoActionXMLDataFile.h"

#include <memory>

#include "qoAction.h"
#include "qoActionEvent.h"
#include "qoActionXMLContentHandler.h"
#include "qoDictionary.h"
#include "qoFilename.h"
#include "qoSAXErrorHandler.h"
#include "qoSAXLocator.h"
#include "qoSAXXMLReader.h"
#include "qoValueXMLAttachments.h"
#include "qoValueXMLWriter.h"
#include "qoXMLConversion.h"
#include "qoXMLFileWriter.h"

namespace {

// Keeps the parser's first complaint, with its line, instead of printing it.
class ProblemRecorder : public qoXML::SAXErrorHandler
{
public:
    ProblemRecorder() : qoXML::SAXErrorHandler(nullptr) {}

    bool error(qoXML::SAXLocator& locator, const qoString::IString& message) override
    {
        note(locator, message);
        return false;
    }
    void fatalError(qoXML::SAXLocator& locator, const qoString::IString& message) override { note(locator, message); }
    bool ignorableWarning(qoXML::SAXLocator&, const qoString::IString&) override { return true; }

    qoString::IString problem;

private:
    void note(qoXML::SAXLocator& locator, const qoString::IString& message)
    {
        // Later complaints are often only results of the first, so a text once set is kept.
        if (problem.isEmpty())
            problem.format(L"line %d: %S", locator.getLineNumber(), message.asWChar());
    }
};

// Writes a dictionary the caller owns as a "properties" element.
bool writeProperties(qoXML::XMLFileWriter& writer, qoValueXML::AttachmentsHandler& attachments,
                     qoDictionary* owned)
{
    // The owner releases the dictionary on each return, also when a write fails halfway.
    const qoValueOwner<qoDictionary> properties(owned);
    if (!properties)
        return true;
    return writer.beginElement(L"properties") && qoValueXML::writeValue(writer, attachments, properties.get()) &&
           writer.endElement();
}

} // namespace

qoActionXMLDataFile::qoActionXMLDataFile(const qoString::IString& path) : m_path(path) {}

qoActionXMLDataFile::~qoActionXMLDataFile()
{
    destroyActions();
}

void qoActionXMLDataFile::destroyActions()
{
    for (int i = 0; i < m_actions.numItems(); ++i)
        qoAction::destroy(m_actions.at(i));
    // Emptied so that the destructor, after a failed read, does not destroy the same actions
    // twice.
    m_actions.clearList();
}

bool qoActionXMLDataFile::read()
{
    m_error = qoString::IString();
    const std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    if (!reader) {
        m_error = L"can't make an XML reader";
        return false;
    }
    ContentHandler handler(*this, qoOS::Filename(m_path).dirname());
    ProblemRecorder problems;
    reader->contentHandler = &handler;
    reader->errorHandler = &problems;
    if (reader->parseURL(m_path))
        return true;
    // The handler's message comes first because it tells what was refused in the content; a
    // recorded parser complaint is next, and the general text covers a failure that left neither.
    if (!handler.message.isEmpty())
        m_error = handler.message;
    else if (!problems.problem.isEmpty())
        m_error = problems.problem;
    else
        m_error = L"can't read the recording file";
    // This destroys everything in the list, not only what this call added; the duration and canvas
    // size keep what the parse had set.
    destroyActions();
    return false;
}

bool qoActionXMLDataFile::write(qoActionList& actions)
{
    m_error = qoString::IString();
    qoXML::XMLFileWriter writer;
    if (!writer.open(m_path)) {
        m_error = L"can't open the recording file for writing";
        return false;
    }
    qoValueXML::AttachmentsHandler attachments(qoOS::Filename(m_path).dirname());
    bool ok = writer.beginDocument() && writer.beginElement(L"recording") &&
              writer.addAttribute(L"version", L"1.2") &&
              writer.addSingleLineElement(L"duration", qoXML::FloatToString(m_duration, 6));
    // The size is written whole or not at all: 640 by 0 leaves both elements out.
    if (ok && m_canvasWidth > 0 && m_canvasHeight > 0)
        ok = writer.addSingleLineElement(L"canvasWidth", qoXML::IntegerToString(m_canvasWidth)) &&
             writer.addSingleLineElement(L"canvasHeight", qoXML::IntegerToString(m_canvasHeight));
    ok = ok && writer.beginElement(L"actions");
    for (int i = 0; ok && i < actions.numItems(); ++i)
        ok = writeAction(writer, attachments, actions.at(i));
    ok = ok && writer.endElement() && writer.endElement() && writer.endDocument();
    // close() stands first so that it runs even after a failed write; its own failure also makes
    // the result false.
    ok = writer.close() && ok;
    // A message set by writeAction or writeEvent is more exact and is kept.
    if (!ok && m_error.isEmpty())
        m_error = L"can't write the recording file";
    return ok;
}

// The order of the children is free for the reader, which builds the action at its end tag. An
// early false leaves elements open, and write() then stops and closes the file.
bool qoActionXMLDataFile::writeAction(qoXML::XMLFileWriter& writer, qoValueXML::AttachmentsHandler& attachments,
                                      qoAction* action)
{
    if (!writer.beginElement(L"action") ||
        !writer.addSingleLineElement(L"type", qoString::IString(action->stringName(), qoString::UTF8)) ||
        !writer.addSingleLineElement(L"start", qoXML::FloatToString(action->startTime(), 6)))
        return false;
    if (!writeProperties(writer, attachments, action->properties())) {
        m_error.format(L"can't write the properties of a %S action",
                       qoString::IString(action->stringName(), qoString::UTF8).asWChar());
        return false;
    }
    if (!action->events().empty()) {
        if (!writer.beginElement(L"events"))
            return false;
        for (qoActionEvent* event : action->events())
            if (!writeEvent(writer, attachments, event))
                return false;
        if (!writer.endElement())
            return false;
    }
    return writer.endElement();
}

// The typeid has to be there: the reader makes the event from it and refuses an event without one.
bool qoActionXMLDataFile::writeEvent(qoXML::XMLFileWriter& writer, qoValueXML::AttachmentsHandler& attachments,
                                     qoActionEvent* event)
{
    if (!writer.beginElement(L"event") ||
        !writer.addSingleLineElement(L"type", qoString::IString(event->stringName(), qoString::UTF8)) ||
        !writer.addSingleLineElement(L"typeid", qoXML::UnsignedIntegerToString(event->name())))
        return false;
    if (!writeProperties(writer, attachments, event->properties())) {
        m_error.format(L"can't write the properties of a %S event",
                       qoString::IString(event->stringName(), qoString::UTF8).asWChar());
        return false;
    }
    return writer.endElement();
}
