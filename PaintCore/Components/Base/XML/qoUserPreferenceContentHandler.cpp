/*
 * Turns the elements of a preferences document into entries of the map given at construction.
 * startElement pushes a frame with the tag and attribute texts, endElement pops it, and storeEntry
 * picks the preference type by tag and converts the texts. An entry reaches the map only at its
 * end tag, and one that cannot be read does not stop the parse.
 */
#include "qoUserPreferenceContentHandler.h"

#include <cmath>
#include <cwchar>

#include "qoCNumericScope.h"
#include "qoPersistentDataIO.h"
#include "qoSAXAttributes.h"
#include "qoUserPreferenceIO.h"
#include "qoUserPreferenceTypes.h"
#include "qoXMLConversion.h"

namespace {

// The rect and date scans count as read unless they convert nothing (an empty
// text counts as read: the scan reports its end).  A colour needs its four
// numbers and a point its two.

bool scanRect(const qoString::IString& text, qoRect& r)
{
    // "10,20" converts two numbers and passes, leaving width and height as constructed; "abc"
    // converts none and fails.
    return std::swscanf(text.asWChar(), L"%d,%d,%d,%d", &r.x, &r.y, &r.width, &r.height) != 0;
}

struct DateFields
{
    // Fields the text does not reach keep these values: "2011-07" gives 1 July 2011, midnight.
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    bool scan(const qoString::IString& text)
    {
        // A colon parts day and hour, as in "2011-07-15:09:30:00". With a space there the scan
        // stops after the day.
        return std::swscanf(text.asWChar(), L"%4d-%2d-%2d:%2d:%2d:%2d", &year, &month, &day, &hour, &minute,
                            &second) != 0;
    }
    qoTimeOfDay time() const
    {
        return qoTimeOfDay(unsigned(year), unsigned(month), unsigned(day), unsigned(hour), unsigned(minute),
                           unsigned(second));
    }
};

// Limits a component to 0..1 and rounds near misses, so 0.99995 becomes 1. A NaN fails both
// comparisons and comes back unchanged, which the test in scanColor relies on.
float snapped(float c)
{
    if (c < 0.0001f)
        return 0.0f;
    if (c > 0.9999f)
        return 1.0f;
    return c;
}

// A "nan" component is no colour at all, so the entry counts as unreadable.
bool scanColor(const qoString::IString& text, PaintColor& c)
{
    c = PaintColor(0, 0, 0, 1);
    const bool read = std::swscanf(text.asWChar(), L"%f,%f,%f,%f", &c.r, &c.g, &c.b, &c.a) == 4;
    c = PaintColor(snapped(c.r), snapped(c.g), snapped(c.b), snapped(c.a));
    return read && !std::isnan(c.r) && !std::isnan(c.g) && !std::isnan(c.b) && !std::isnan(c.a);
}

bool scanPoint(const qoString::IString& text, qoPoint& p)
{
    // Unlike a rect, a text cut short fails: "10" converts only one number.
    return std::swscanf(text.asWChar(), L"%d,%d", &p.x, &p.y) == 2;
}

// T is deduced from both arguments, so value and default must have the same type.
template <class Preference, class T>
void store(const qoString::IString& name, const T& value, const T& defaultValue, qoPersistentDataMap& map)
{
    *Preference::sCreateWithMap(name, defaultValue, map) = value;
}

} // namespace

qoUserPreferenceContentHandler::qoUserPreferenceContentHandler(qoPersistentDataMap& map) : m_map(map)
{
}

bool qoUserPreferenceContentHandler::characters(const qoString::IString&)
{
    return true;
}

bool qoUserPreferenceContentHandler::startDocument()
{
    // A stopped parse gets no endDocument, so frames may be left from the run before.
    m_open.clear();
    return true;
}

// Entries still open at the end were cut off with the file.
bool qoUserPreferenceContentHandler::endDocument()
{
    m_open.clear();
    return true;
}

bool qoUserPreferenceContentHandler::startElement(const qoString::IString&, const qoString::IString& localName,
                                                  const qoString::IString&, qoXML::SAXAttributes& attributes)
{
    if (qoXML::StringIs(localName, qoUserPreferenceIO::sm_documentTag)) {
        // The document tag gets a frame as well, because endElement pops without looking at the
        // name.
        m_open.push_back(OpenElement{false, {}, {}, {}, {}});
        return true;
    }
    const qoString::IString none;
    m_open.push_back(OpenElement{true, localName, attributes.getValueFromName(none, qoPersistentDataIO::sm_nameTag),
                                 attributes.getValueFromName(none, qoPersistentDataIO::sm_valueTag),
                                 attributes.getValueFromName(none, qoPersistentDataIO::sm_defaultTag)});
    return true;
}

bool qoUserPreferenceContentHandler::endElement(const qoString::IString&, const qoString::IString&,
                                                const qoString::IString&)
{
    if (m_open.empty())
        return true;
    // A copy, since pop_back destroys the element.
    const OpenElement ended = m_open.back();
    m_open.pop_back();
    if (ended.isEntry)
        storeEntry(ended);
    return true;
}

// The bool, number and string branches store whatever the conversion gives. Rect, date, colour and
// point need both texts to scan, or the map is left as it was.
void qoUserPreferenceContentHandler::storeEntry(const OpenElement& entry)
{
    using namespace qoXML;
    const qoString::IString& localName = entry.type;
    const qoString::IString& name = entry.name;
    const qoString::IString& value = entry.value;
    const qoString::IString& deflt = entry.deflt;
    // swscanf takes the decimal sign from the locale: with a decimal comma, "0.5,0,0,1" would stop
    // at the dot. The object must therefore outlive the scans below.
    CNumericScope cLocale;

    if (StringIs(localName, qoUserPreferenceBool::sm_tag)) {
        store<qoUserPreferenceBool>(name, StringToBoolean(value, false), StringToBoolean(deflt, false), m_map);
    } else if (StringIs(localName, qoUserPreferenceUInt::sm_tag)) {
        store<qoUserPreferenceUInt>(name, uint32_t(StringToUnsignedInteger(value, 0)),
                                    uint32_t(StringToUnsignedInteger(deflt, 0)), m_map);
    } else if (StringIs(localName, qoUserPreferenceInt::sm_tag)) {
        store<qoUserPreferenceInt>(name, int32_t(StringToInteger(value, 0)), int32_t(StringToInteger(deflt, 0)),
                                   m_map);
    } else if (StringIs(localName, qoUserPreferenceFloat::sm_tag)) {
        store<qoUserPreferenceFloat>(name, StringToFloat(value, 0), StringToFloat(deflt, 0), m_map);
    } else if (StringIs(localName, qoUserPreferenceString::sm_tag)) {
        // The parser has decoded every character reference already.
        store<qoUserPreferenceString>(name, value, deflt, m_map);
    } else if (StringIs(localName, qoUserPreferenceRect::sm_tag)) {
        qoRect v, d;
        if (scanRect(value, v) && scanRect(deflt, d))
            store<qoUserPreferenceRect>(name, v, d, m_map);
    } else if (StringIs(localName, qoUserPreferenceDate::sm_tag)) {
        // The default starts from the fields the value gave.
        DateFields fields;
        const bool valueRead = fields.scan(value);
        // Taken before the second scan overwrites the fields. After the value
        // "2011-07-15:09:30:00", a default of "2005" becomes 15 July 2005, 09:30.
        const qoTimeOfDay v = fields.time();
        if (valueRead && fields.scan(deflt))
            store<qoUserPreferenceDate>(name, v, fields.time(), m_map);
    } else if (StringIs(localName, qoUserPreferenceColor::sm_tag)) {
        PaintColor v, d;
        if (scanColor(value, v) && scanColor(deflt, d))
            store<qoUserPreferenceColor>(name, v, d, m_map);
    } else if (StringIs(localName, qoUserPreferencePoint::sm_tag)) {
        qoPoint v, d;
        if (scanPoint(value, v) && scanPoint(deflt, d))
            store<qoUserPreferencePoint>(name, v, d, m_map);
    }
    // Unknown elements and entries that cannot be read are skipped.
}
