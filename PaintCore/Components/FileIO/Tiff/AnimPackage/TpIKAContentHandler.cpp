/*
 * Turns the SAX events of an animation manifest into the fields of one job. The job is borrowed by
 * reference and filled while the parser runs, so it has to outlive the handler. startElement does
 * the storing and endElement only tracks how deep the parser is inside "frames". Neither judges
 * the values: missing or absurd numbers are stored in a form that the range checks in
 * qoIKAnimFileIO refuse or drop afterwards.
 */
#include "TpIKAContentHandler.h"

#include <climits>
#include <cstdint>

#include "qoSAXAttributes.h"
#include "qoXMLConversion.h"

// The manifest writer in qoIKAnimFileIO uses these same constants, so a changed spelling alters
// what is written and at the same time stops older packages from being understood.
const wchar_t* const TpIKAContentHandler::sm_contentTag = L"content";
const wchar_t* const TpIKAContentHandler::sm_versionTag = L"version";
const wchar_t* const TpIKAContentHandler::sm_summaryTag = L"summary";
const wchar_t* const TpIKAContentHandler::sm_widthTag = L"width";
const wchar_t* const TpIKAContentHandler::sm_heightTag = L"height";
const wchar_t* const TpIKAContentHandler::sm_fpsTag = L"fps";
// The attribute is spelled "frameNumber" but holds the count of frames; a single frame's number is
// under "index".
const wchar_t* const TpIKAContentHandler::sm_frameCountTag = L"frameNumber";
const wchar_t* const TpIKAContentHandler::sm_currentTag = L"current";
const wchar_t* const TpIKAContentHandler::sm_backgroundTag = L"background";
const wchar_t* const TpIKAContentHandler::sm_colorTag = L"color";
const wchar_t* const TpIKAContentHandler::sm_fileTag = L"file";
const wchar_t* const TpIKAContentHandler::sm_framesTag = L"frames";
const wchar_t* const TpIKAContentHandler::sm_frameTag = L"frame";
const wchar_t* const TpIKAContentHandler::sm_frameIndexTag = L"index";
const wchar_t* const TpIKAContentHandler::sm_numLayersTag = L"numLayers";

namespace {

// The leading integer of the attribute; the default when it is missing or
// starts with no number.  Values beyond int saturate, so that range checks
// later see them as too large (or too small) rather than wrapped.
int integerOf(qoXML::SAXAttributes& attributes, const wchar_t* name, int defaultValue)
{
    const qoString::IString text = attributes.getValueFromName(qoString::IString(), name);
    if (text.isEmpty())
        return defaultValue;
    const int64_t value = qoXML::StringToLongInteger(text, defaultValue);
    // A plain cast could turn a width of 4294967297 into 1, which would pass as valid. Clamped to
    // INT_MAX it fails the side limit instead.
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}

} // namespace

TpIKAContentHandler::TpIKAContentHandler(qoIKAnimFileIO::Job& job) : m_job(job)
{
}

TpIKAContentHandler::~TpIKAContentHandler() = default;

bool TpIKAContentHandler::startElement(const qoString::IString&, const qoString::IString& localName,
                                       const qoString::IString&, qoXML::SAXAttributes& attributes)
{
    using qoXML::StringIs;
    const qoString::IString none;
    if (StringIs(localName, sm_contentTag)) {
        // Only the leading integer counts, so "2.0" gives 2. A missing version gives 0, not 1, and
        // so does not trigger the treatment of first-version frames on load.
        m_job.m_version = integerOf(attributes, sm_versionTag, 0);
    } else if (StringIs(localName, sm_summaryTag)) {
        // The zero defaults lie below the lower limit of 1 that manifestUsable demands, so a
        // summary lacking a side or the frame count gets the package refused. Only the frame rate
        // has a usable default.
        m_job.m_size.x = integerOf(attributes, sm_widthTag, 0);
        m_job.m_size.y = integerOf(attributes, sm_heightTag, 0);
        m_job.m_fps = integerOf(attributes, sm_fpsTag, 24);
        m_job.m_frameCount = integerOf(attributes, sm_frameCountTag, 0);
    } else if (StringIs(localName, sm_backgroundTag)) {
        m_job.m_backgroundPath = attributes.getValueFromName(none, sm_fileTag);
        m_job.m_backgroundLayerCount = integerOf(attributes, sm_numLayersTag, 0);
    } else if (StringIs(localName, sm_framesTag)) {
        ++m_framesDepth;
    } else if (StringIs(localName, sm_frameTag) && m_framesDepth > 0) {
        qoIKAnimFileIO::FrameInfo frame;
        // A missing index becomes 0, which readManifest drops as out of range. A missing file name
        // on a frame that is kept makes manifestUsable refuse the whole package.
        frame.m_frameIndex = integerOf(attributes, sm_frameIndexTag, 0);
        frame.m_path = attributes.getValueFromName(none, sm_fileTag);
        frame.m_layerCount = integerOf(attributes, sm_numLayersTag, 0);
        m_job.m_frames.push_back(frame);
    }
    return true;
}

bool TpIKAContentHandler::endElement(const qoString::IString&, const qoString::IString& localName,
                                     const qoString::IString&)
{
    // The guard keeps the depth from going below zero, which would make a later "frames" element
    // look closed.
    if (qoXML::StringIs(localName, sm_framesTag) && m_framesDepth > 0)
        --m_framesDepth;
    return true;
}
