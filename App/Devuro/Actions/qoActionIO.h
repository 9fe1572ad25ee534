#pragma once

#include "qoIString.h"

// Saves the playback manager's recording to a file and loads one in its
// place: a plain XML file (".xml") or a zip package (".zip") of
// "recording.xml" and its image attachments, the extension compared without
// regard to case.  A load that fails leaves the recorded list as it was; a
// save that fails leaves the file that was there.
class qoActionIO
{
public:
    static qoActionIO* instance();

    bool loadActionsFromFile(const qoString::IString& path);
    bool saveActionsToFile(const qoString::IString& path);

    // Reads an XML recording and, when the whole file was read, replaces the
    // recorded list and duration with it.
    bool parseXMLFile(const qoString::IString& path);
    // Writes the recording as XML at path, its attachments in path's folder.
    // The file may be incomplete when this fails.
    bool createXMLFile(const qoString::IString& path);
    // Unpacks the package into a private temporary folder, reads its
    // "recording.xml" there, and removes the folder.
    bool processZIPFile(const qoString::IString& path);
    // Builds the package in a private temporary folder and puts it in place
    // of any file at path, so that nothing of an earlier archive remains.
    bool packageZIPFile(const qoString::IString& path);

    // Why the last load or save failed; empty after one that succeeded.
    const qoString::IString& lastError() const { return m_lastError; }

private:
    qoActionIO() = default;

    // Writes the recording into the private folder, then puts the attachments
    // beside path and the XML file at path.
    bool saveXMLFile(const qoString::IString& path);
    bool fail(const qoString::IString& text);

    qoString::IString m_lastError;
};
