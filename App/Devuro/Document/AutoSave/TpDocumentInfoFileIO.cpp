/*
 * Turns a DocumentInfo record into the XML document index and back. save() streams the record out
 * in a single pass, where the first writer call to fail stops the ones after it, and
 * TpAutoSaveXML::close gets the result. load() runs a SAX handler that fills the same kind of
 * record while elements open. Both directions share the tag constants of the class, so a change to
 * the nesting in save() needs the same change in the handler's path tests.
 */
#include "TpDocumentInfoFileIO.h"

#include "TpAutoSaveRecords.h"
#include "TpAutoSaveXML.h"
#include "qoPathText.h"
#include "qoSAXAttributes.h"
#include "qoSAXContentHandler.h"
#include "qoXMLFileWriter.h"

using TpAutoSaveXML::number;

namespace {

// Acts on the document's elements by their path of open elements, each name
// after a backslash; everything else is ignored.
class TpDocumentInfoXMLContentHandler : public qoXML::SAXContentHandler
{
public:
    // The handler writes straight into the caller's record, so a parse that fails midway leaves it
    // partly filled.
    explicit TpDocumentInfoXMLContentHandler(DocumentInfo& info) : m_info(info) {}

    bool startElement(const qoString::IString&, const qoString::IString& localName, const qoString::IString&,
                      qoXML::SAXAttributes& attributes) override
    {
        using IO = TpDocumentInfoFileIO;
        // Entered before the tests below, so that the path they see ends with this element.
        m_path.enter(localName);
        if (m_path.is({IO::NODE_TAG_DOCUMENT})) {
            m_info.type = TpAutoSaveXML::intAttribute(attributes, IO::ATTRIBUTE_TAG_TYPE);
            m_info.name = TpAutoSaveXML::textAttribute(attributes, IO::ATTRIBUTE_TAG_NAME);
        } else if (m_path.is({IO::NODE_TAG_DOCUMENT, IO::NODE_TAG_ANIMATION})) {
            // The element's presence is what creates the settings; without it the pointer stays as
            // it was. Settings already there are reused, which keeps their depth and channels, as
            // the file carries neither.
            if (!m_info.animation)
                m_info.animation = std::make_unique<DocumentInfo::AnimationSettings>();
            m_info.animation->width = TpAutoSaveXML::intAttribute(attributes, IO::ATTRIBUTE_TAG_SIZE_X);
            m_info.animation->height = TpAutoSaveXML::intAttribute(attributes, IO::ATTRIBUTE_TAG_SIZE_Y);
            m_info.animation->fps = TpAutoSaveXML::intAttribute(attributes, IO::ATTRIBUTE_TAG_FPS);
            m_info.animation->frameCount = TpAutoSaveXML::intAttribute(attributes, IO::ATTRIBUTE_TAG_FRAME_COUNT);
        } else if (m_path.is({IO::NODE_TAG_DOCUMENT, IO::NODE_TAG_FRAMES, IO::NODE_TAG_FRAME})) {
            // Ids are appended in file order to whatever the list holds, so the record should come
            // in with an empty list. The order counts: a flipbook restore loads the first id into
            // its own layer stack.
            m_info.frames.push_back(TpAutoSaveXML::unsignedAttribute(attributes, IO::ATTRIBUTE_TAG_ID));
        } else if (m_path.is({IO::NODE_TAG_DOCUMENT, IO::NODE_TAG_TOOLS})) {
            m_info.perspectiveGuides =
                TpAutoSaveXML::textAttribute(attributes, IO::ATTRIBUTE_TAG_PERSPECTIVE_GUIDES).asMultibyte();
        }
        return true;
    }

    bool endElement(const qoString::IString&, const qoString::IString&, const qoString::IString&) override
    {
        // Runs for ignored elements too; otherwise the path would stay too deep and a later
        // sibling would no longer match.
        m_path.leave();
        return true;
    }

private:
    DocumentInfo& m_info;
    TpAutoSaveXML::ElementPath m_path;
};

} // namespace

void TpDocumentInfoFileIO::save(const qoString::IString& path)
{
    qoXML::XMLFileWriter writer;
    TpAutoSaveXML::open(writer, path);
    // The index is text: a file name with a byte of no encoding is left out,
    // as it would be written without that byte and name another file.
    const qoString::IString name = qoOS::holdsRawBytes(m_info.name) ? qoString::IString() : m_info.name;
    bool ok = writer.beginDocument() && writer.beginElement(NODE_TAG_DOCUMENT) &&
              writer.addAttribute(ATTRIBUTE_TAG_VERSION, L"1") &&
              writer.addAttribute(ATTRIBUTE_TAG_TYPE, number(m_info.type)) &&
              writer.addAttribute(ATTRIBUTE_TAG_NAME, name);
    // Only a flipbook has these settings; for other documents the element is left out.
    if (ok && m_info.animation) {
        const DocumentInfo::AnimationSettings& animation = *m_info.animation;
        ok = writer.beginElement(NODE_TAG_ANIMATION) && writer.addAttribute(ATTRIBUTE_TAG_SIZE_X, number(animation.width)) &&
             writer.addAttribute(ATTRIBUTE_TAG_SIZE_Y, number(animation.height)) &&
             writer.addAttribute(ATTRIBUTE_TAG_FPS, number(animation.fps)) &&
             writer.addAttribute(ATTRIBUTE_TAG_FRAME_COUNT, number(animation.frameCount)) && writer.endElement();
    }
    // The list element is written even when there are no frames.
    ok = ok && writer.beginElement(NODE_TAG_FRAMES);
    // After a failure the loop still runs to its end, but ok keeps it from writing.
    for (unsigned int frame : m_info.frames)
        ok = ok && writer.beginElement(NODE_TAG_FRAME) && writer.addAttribute(ATTRIBUTE_TAG_ID, number(frame)) &&
             writer.endElement();
    // The first endElement closes the frame list, so that the tools element becomes its sibling
    // and not its child.
    ok = ok && writer.endElement() && writer.beginElement(NODE_TAG_TOOLS) &&
         writer.addAttribute(ATTRIBUTE_TAG_PERSPECTIVE_GUIDES, qoString::IString(m_info.perspectiveGuides, qoString::Multibyte)) &&
         writer.endElement();
    TpAutoSaveXML::close(writer, ok);
}

void TpDocumentInfoFileIO::load(const qoString::IString& path)
{
    TpDocumentInfoXMLContentHandler handler(m_info);
    TpAutoSaveXML::parse(path, handler);
}
