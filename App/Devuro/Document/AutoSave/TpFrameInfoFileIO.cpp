/*
 * Stores one frame's index as XML: its position, its canvas and background, and its list of
 * layers. save() writes a FrameInfo in one chain of writer calls that stops at the first failure,
 * and load() fills a FrameInfo through a SAX handler that matches elements by path. A file that
 * parses is not yet accepted: load() then checks the canvas and the layer list. The tag constants
 * are shared, so the nesting written and the paths matched must change together.
 */
#include "TpFrameInfoFileIO.h"

#include "Layer.h"
#include "TpAutoSaveRecords.h"
#include "TpAutoSaveXML.h"
#include "qoSAXAttributes.h"
#include "qoSAXContentHandler.h"
#include "qoUtilError.h"
#include "qoXMLFileWriter.h"

using TpAutoSaveXML::number;

namespace {

// Acts on the frame's elements by their path of open elements, each name
// after a backslash; everything else is ignored.
class TpFrameInfoXMLContentHandler : public qoXML::SAXContentHandler
{
public:
    // Fields are set in the caller's record as elements open, so they stay changed when load()
    // throws later.
    explicit TpFrameInfoXMLContentHandler(FrameInfo& info) : m_info(info) {}

    bool startElement(const qoString::IString&, const qoString::IString& localName, const qoString::IString&,
                      qoXML::SAXAttributes& attributes) override
    {
        using IO = TpFrameInfoFileIO;
        using TpAutoSaveXML::intAttribute;
        // Must come before the path tests, which expect this element as the last name.
        m_path.enter(localName);
        LayerStackInfo& stack = m_info.stack;
        if (m_path.is({IO::NODE_TAG_CONTENT, IO::NODE_TAG_FRAME})) {
            m_info.frameIndex = intAttribute(attributes, IO::ATTRIBUTE_TAG_INDEX);
        } else if (m_path.is({IO::NODE_TAG_CONTENT, IO::NODE_TAG_LAYER_STACK_INFO})) {
            // Only the flat box is stored, so z is put back as 0 and the depth as 1.
            stack.canvas = ilTile(intAttribute(attributes, IO::ATTRIBUTE_TAG_X), intAttribute(attributes, IO::ATTRIBUTE_TAG_Y),
                                  0, intAttribute(attributes, IO::ATTRIBUTE_TAG_NX),
                                  intAttribute(attributes, IO::ATTRIBUTE_TAG_NY), 1);
            stack.offsetX = intAttribute(attributes, IO::ATTRIBUTE_TAG_OX);
            stack.offsetY = intAttribute(attributes, IO::ATTRIBUTE_TAG_OY);
            stack.activeLayer = TpAutoSaveXML::textAttribute(attributes, IO::ATTRIBUTE_TAG_ACTIVE_LAYER);
            // Read as unsigned because a colour above 2147483647 does not fit an int.
            stack.backgroundColour = TpAutoSaveXML::unsignedAttribute(attributes, IO::ATTRIBUTE_TAG_BG_COLOR);
            // save() writes 1 or 0, but any number other than 0 counts as shown.
            stack.backgroundShown = intAttribute(attributes, IO::ATTRIBUTE_TAG_BG_COLOR_ON) != 0;
        } else if (m_path.is(
                       {IO::NODE_TAG_CONTENT, IO::NODE_TAG_LAYER_STACK_INFO, IO::NODE_TAG_LAYERS, IO::NODE_TAG_LAYER})) {
            // Each layer element adds one entry, so the list keeps the order of the file, which is
            // the order save() wrote.
            LayerStackInfo::LayerInfo layer;
            layer.id = TpAutoSaveXML::textAttribute(attributes, IO::ATTRIBUTE_TAG_ID);
            layer.parent = intAttribute(attributes, IO::ATTRIBUTE_TAG_PARENT);
            stack.layers.push_back(layer);
        }
        return true;
    }

    bool endElement(const qoString::IString&, const qoString::IString&, const qoString::IString&) override
    {
        // Undoes the enter of the matching startElement, for ignored elements as well.
        m_path.leave();
        return true;
    }

private:
    FrameInfo& m_info;
    TpAutoSaveXML::ElementPath m_path;
};

} // namespace

void TpFrameInfoFileIO::save(const qoString::IString& path)
{
    const LayerStackInfo& stack = m_info.stack;
    qoXML::XMLFileWriter writer;
    TpAutoSaveXML::open(writer, path);
    // The frame element is ended at once, but the stack and layers elements stay open so that the
    // layers nest inside them, as the handler's four-name path requires. An element added after
    // the loop would land inside the layers element unless that is ended first.
    bool ok = writer.beginDocument() && writer.beginElement(NODE_TAG_CONTENT) &&
              writer.addAttribute(ATTRIBUTE_TAG_VERSION, L"1") && writer.beginElement(NODE_TAG_FRAME) &&
              writer.addAttribute(ATTRIBUTE_TAG_INDEX, number(m_info.frameIndex)) && writer.endElement() &&
              writer.beginElement(NODE_TAG_LAYER_STACK_INFO) &&
              writer.addAttribute(ATTRIBUTE_TAG_X, number(stack.canvas.x)) &&
              writer.addAttribute(ATTRIBUTE_TAG_Y, number(stack.canvas.y)) &&
              writer.addAttribute(ATTRIBUTE_TAG_NX, number(stack.canvas.nx)) &&
              writer.addAttribute(ATTRIBUTE_TAG_NY, number(stack.canvas.ny)) &&
              writer.addAttribute(ATTRIBUTE_TAG_OX, number(stack.offsetX)) &&
              writer.addAttribute(ATTRIBUTE_TAG_OY, number(stack.offsetY)) &&
              writer.addAttribute(ATTRIBUTE_TAG_ACTIVE_LAYER, stack.activeLayer) &&
              writer.addAttribute(ATTRIBUTE_TAG_BG_COLOR, number(stack.backgroundColour)) &&
              writer.addAttribute(ATTRIBUTE_TAG_BG_COLOR_ON, stack.backgroundShown ? L"1" : L"0") &&
              writer.beginElement(NODE_TAG_LAYERS);
    for (const LayerStackInfo::LayerInfo& layer : stack.layers)
        ok = ok && writer.beginElement(NODE_TAG_LAYER) && writer.addAttribute(ATTRIBUTE_TAG_ID, layer.id) &&
             writer.addAttribute(ATTRIBUTE_TAG_PARENT, number(layer.parent)) && writer.endElement();
    TpAutoSaveXML::close(writer, ok);
}

void TpFrameInfoFileIO::load(const qoString::IString& path)
{
    TpFrameInfoXMLContentHandler handler(m_info);
    TpAutoSaveXML::parse(path, handler);
    // Well-formed XML can still describe an unusable frame. A box of 0 by 100 fails the first
    // test; a box of 1920 by 1080 with no layer fails the last. The sizes are known to be positive
    // before the limits are asked. The error code is the one a parse failure gives, so callers
    // handle both alike.
    const ilTile& canvas = m_info.stack.canvas;
    if (canvas.nx <= 0 || canvas.ny <= 0 || !Layer::WithinCanvasLimits(canvas.nx, canvas.ny) ||
        m_info.stack.layers.empty())
        throw qoUtil::Error(1, "");
}
