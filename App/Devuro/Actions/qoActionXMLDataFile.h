#pragma once

#include "qoActionList.h"
#include "qoIString.h"

class qoAction;
class qoActionEvent;

namespace qoXML {
class XMLFileWriter;
}

namespace qoValueXML {
class AttachmentsHandler;
}

// A recording as an XML file: root "recording" (version "1.2") holding the
// duration, the size of the canvas it started on ("canvasWidth" and
// "canvasHeight", absent when unknown) and one "action" per action with its type, start time, properties
// and events; image values lie beside it as numbered TIFF files.
class qoActionXMLDataFile
{
public:
    // The reader's handler (qoActionXMLContentHandler.h).
    class ContentHandler;

    explicit qoActionXMLDataFile(const qoString::IString& path);
    ~qoActionXMLDataFile(); // destroys the actions still in the list
    qoActionXMLDataFile(const qoActionXMLDataFile&) = delete;
    qoActionXMLDataFile& operator=(const qoActionXMLDataFile&) = delete;

    // Reads the file into the list and the duration.  False when the file
    // cannot be read, is not well formed, or holds anything the reader
    // refuses; the actions read so far are then destroyed.
    bool read();
    // Writes the actions with the file's duration.  False at the first write,
    // image save or value that fails; the file may then be incomplete, so
    // callers write into a folder of their own and move the result into place.
    bool write(qoActionList& actions);

    float duration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }
    // 0 by 0: unknown.  A read keeps only a whole size within the canvas
    // limits.
    int canvasWidth() const { return m_canvasWidth; }
    int canvasHeight() const { return m_canvasHeight; }
    void setCanvasSize(int width, int height)
    {
        m_canvasWidth = width;
        m_canvasHeight = height;
    }
    // The actions read, owned by the file until the list is cleared.
    qoActionList& actions() { return m_actions; }
    // Why the last read or write failed; empty after one that succeeded.
    const qoString::IString& errorText() const { return m_error; }

private:
    bool writeAction(qoXML::XMLFileWriter& writer, qoValueXML::AttachmentsHandler& attachments, qoAction* action);
    bool writeEvent(qoXML::XMLFileWriter& writer, qoValueXML::AttachmentsHandler& attachments,
                    qoActionEvent* event);
    void destroyActions();

    qoString::IString m_path;
    float m_duration = 0;
    int m_canvasWidth = 0;
    int m_canvasHeight = 0;
    qoActionList m_actions;
    qoString::IString m_error;
};
