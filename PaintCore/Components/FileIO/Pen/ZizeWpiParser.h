#pragma once

#include <fstream>
#include <string>

#include "ZizeSmartPointer.h"
#include "ZizeWpiDocument.h"

namespace Zize {

// Reads a WPI file, the packet recording of a digital pen, into a document:
// a new layer at every new-layer status, a new stroke after every lift of
// the pen, a point for every new coordinate with the latest pressure, tilt
// and time.  The first malformed packet ends the reading with a line in the
// log and leaves the document incomplete.
class WpiParser
{
public:
    // Parses the file at once.
    explicit WpiParser(const char* fileName);
    WpiParser(const WpiParser&) = delete;
    WpiParser& operator=(const WpiParser&) = delete;

    // True when the end of the file was reached; the document is then marked
    // complete.
    bool parse(const char* fileName);

    SmartPointer<WpiDocument> getDocument() const { return m_document; }

private:
    bool parsePackets();
    void addPoint(const Point& point);
    // The last stroke of the last layer when it holds exactly one point.
    Point* lonePoint();
    void resetPenValues();

    std::string m_fileName;
    PressureData m_pressure;
    TiltData m_tilt;
    TimestampData m_timestamp;
    Status m_status;
    SmartPointer<WpiDocument> m_document;
    std::ifstream m_stream;

    double m_lastX = 0;
    double m_lastY = 0;
    bool m_newLayer = true;
    bool m_newStroke = true;
    bool m_penUp = false;
};

} // namespace Zize
