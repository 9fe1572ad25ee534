#pragma once

#include "qoIKAnimFileIO.h"
#include "qoSAXContentHandler.h"

// Reads an animation package's manifest into a job: the package version, the
// summary, the background's file and the key frames inside "frames".  Names
// match without regard to letter case; unknown elements and attributes are
// passed over, and so is a "frame" outside "frames".
class TpIKAContentHandler : public qoXML::SAXContentHandler
{
public:
    // The element and attribute names of the manifest.
    static const wchar_t* const sm_contentTag;
    static const wchar_t* const sm_versionTag;
    static const wchar_t* const sm_summaryTag;
    static const wchar_t* const sm_widthTag;
    static const wchar_t* const sm_heightTag;
    static const wchar_t* const sm_fpsTag;
    static const wchar_t* const sm_frameCountTag;
    static const wchar_t* const sm_currentTag;
    static const wchar_t* const sm_backgroundTag;
    static const wchar_t* const sm_colorTag;
    static const wchar_t* const sm_fileTag;
    static const wchar_t* const sm_framesTag;
    static const wchar_t* const sm_frameTag;
    static const wchar_t* const sm_frameIndexTag;
    static const wchar_t* const sm_numLayersTag;

    explicit TpIKAContentHandler(qoIKAnimFileIO::Job& job);
    ~TpIKAContentHandler() override;

    bool endElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                    const qoString::IString& qName) override;
    bool startElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                      const qoString::IString& qName, qoXML::SAXAttributes& attributes) override;

private:
    qoIKAnimFileIO::Job& m_job;
    // "frames" elements open around the current one; only inside them does a
    // "frame" count.
    int m_framesDepth = 0;
};
