/*
 * Turns the packet stream of a WPI file into layers, strokes and points. parse opens the file, has
 * the descriptor read first and then runs parsePackets, a loop that reads a tag and hands the rest
 * to the matching packet object. Pressure, tilt and time stay in members between packets and are
 * copied into the next point, while status packets set flags that addPoint acts on when a
 * coordinate arrives. The document is marked complete only when the loop ends at the end of the
 * file.
 */
#include "ZizeWpiParser.h"

#include <sys/stat.h>

#include "ZizeLogger.h"

namespace Zize {

namespace {

void severe(const char* message) { Logger::WriteLog("WpiParser", "parse", message, Logger::SEVERE); }

// Opening a pipe or a device would block the document worker.
bool isRegularFile(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A point's pressure is unsigned: a negative one of kind 6 reads as 0, as a
// negative pressure of an InkML trace does.
unsigned pointPressure(const PressureData& pressure)
{
    return pressure.m_pressure < 0 ? 0 : unsigned(pressure.m_pressure);
}

} // namespace

// The result of parse is dropped here, so a caller tells success by the document's m_complete.
WpiParser::WpiParser(const char* fileName) : m_document(new WpiDocument) { parse(fileName); }

bool WpiParser::parse(const char* fileName)
{
    m_fileName = fileName ? fileName : "";
    m_stream.close();
    // Closing a stream that has no open file sets its fail bit, and a finished read leaves the
    // end-of-file bit; both must go before the next reading.
    m_stream.clear();
    if (isRegularFile(m_fileName))
        m_stream.open(m_fileName, std::ios::in | std::ios::binary);
    if (!m_stream.is_open()) {
        severe(("file not found" + m_fileName).c_str());
        return false;
    }
    if (!m_document->m_fileDescriptor.readFromStream(m_stream)) {
        severe("invalid file descriptor");
        return false;
    }
    if (!parsePackets())
        return false;
    m_document->m_complete = true;
    return true;
}

bool WpiParser::parsePackets()
{
    using Traits = std::char_traits<char>;
    WpiDocument& document = *m_document;
    for (;;) {
        // Unformatted: a tag byte that happens to be white space is a tag.
        const int tag = m_stream.get();
        if (tag == Traits::eof())
            return true;
        switch (tag) {
        case FileDescriptor::kTag:
            severe("multipe file descriptors found");
            return false;
        case PhysicalParams::kTag:
            if (!document.m_physicalParams.readFromStream(m_stream)) {
                severe("failed to parse file physical parameters");
                return false;
            }
            break;
        case FileDateTime::kTag:
            if (!document.m_fileDateTime.readFromStream(m_stream)) {
                severe("failed to parse file date");
                return false;
            }
            break;
        case CoordinatePoint::kTag: {
            CoordinatePoint coordinate;
            if (!coordinate.readFromStream(m_stream)) {
                severe("failed to parse coordinate");
                return false;
            }
            // A repeat of the last position adds no point. Equal raw bytes give equal doubles, so
            // the exact comparison holds. The starting 0, 0 matches no real point, because y is 0
            // only for a raw value of -2.5, which is not whole.
            if (coordinate.m_x == m_lastX && coordinate.m_y == m_lastY)
                break;
            m_lastX = coordinate.m_x;
            m_lastY = coordinate.m_y;
            addPoint(Point(m_lastX, m_lastY, 0, pointPressure(m_pressure), m_tilt.m_tiltX, m_tilt.m_tiltY,
                           m_timestamp.m_time));
            break;
        }
        case PressureData::kTag:
            if (!m_pressure.readFromStream(m_stream)) {
                severe("failed to parse pressure value");
                return false;
            }
            // Values that arrive just after a stroke's first point still belong to it, so they are
            // written back into it. Once the stroke has two points, a new value counts only for
            // the points that follow.
            if (Point* point = lonePoint())
                point->m_pressure = pointPressure(m_pressure);
            break;
        case TiltData::kTag:
            if (!m_tilt.readFromStream(m_stream)) {
                severe("failed to parse tilt value");
                return false;
            }
            if (Point* point = lonePoint()) {
                point->m_tiltX = m_tilt.m_tiltX;
                point->m_tiltY = m_tilt.m_tiltY;
            }
            break;
        case TimestampData::kTag:
            if (!m_timestamp.readFromStream(m_stream)) {
                severe("failed to parse timestamp");
                return false;
            }
            if (Point* point = lonePoint())
                point->m_timestamp = m_timestamp.m_time;
            break;
        case Status::kTag:
            if (!m_status.readFromStream(m_stream)) {
                severe("failed to parse status change");
                return false;
            }
            // The layer bit is tested first, so 0x81 starts a layer and leaves m_penUp as it was.
            if (m_status.newLayer()) {
                resetPenValues();
                m_newLayer = true;
                m_newStroke = true;
            } else if (m_status.penUp()) {
                // Only the first of several pen-up packets resets the values; a repeat keeps
                // whatever pressure and tilt came in between.
                if (!m_penUp) {
                    resetPenValues();
                    m_newStroke = true;
                }
                m_penUp = true;
            } else {
                m_penUp = false;
            }
            break;
        default: {
            if (!m_stream.good())
                return true;
            const int lengthByte = m_stream.get();
            if (lengthByte == Traits::eof())
                return true;
            if (lengthByte == 0) {
                severe("packet length is invlaid");
                break;
            }
            // A length below 2 would move back onto the tag (or before it)
            // and read the same packet for ever.
            const int length = BasePacket::calculateLength((unsigned char)lengthByte);
            if (length < 2) {
                severe("packet length is invlaid");
                return false;
            }
            // The tag and length byte are already read, so a length of 12 skips 10 more. A skip
            // past the end makes the next get return eof, which counts as a normal end.
            m_stream.ignore(length - 2);
            break;
        }
        }
    }
}

void WpiParser::addPoint(const Point& point)
{
    WpiDocument& document = *m_document;
    // A layer is made only when a point arrives, so several new-layer packets in a row leave no
    // empty layers. It is built from the inside out, because adding an element takes its box and a
    // copy at that moment.
    if (m_newLayer || document.getElements().empty()) {
        Stroke stroke;
        stroke.addElementAtTail(point);
        Layer layer;
        layer.addElementAtTail(stroke);
        document.addElementAtTail(layer);
        m_newLayer = false;
        m_newStroke = false;
        return;
    }
    Layer& layer = document.getElements().back();
    if (m_newStroke || layer.getElements().empty()) {
        Stroke stroke;
        stroke.addElementAtTail(point);
        layer.addElementAtTail(stroke);
        document.updateBindingRectangle(layer);
        m_newStroke = false;
        return;
    }
    Stroke& stroke = layer.getElements().back();
    stroke.addElementAtTail(point);
    // The stroke grew in place, which its owners do not notice, so the boxes are widened outwards:
    // layer first, then document from the layer's new box.
    layer.updateBindingRectangle(stroke);
    document.updateBindingRectangle(layer);
}

Point* WpiParser::lonePoint()
{
    std::deque<Layer>& layers = m_document->getElements();
    if (layers.empty() || layers.back().getElements().empty())
        return nullptr;
    Stroke& stroke = layers.back().getElements().back();
    return stroke.getElements().size() == 1 ? &stroke.getElements().front() : nullptr;
}

void WpiParser::resetPenValues()
{
    // The time is not reset and carries over into the next stroke.
    m_pressure.m_pressure = 0;
    m_tilt.m_tiltX = 0;
    m_tilt.m_tiltY = 0;
}

} // namespace Zize
