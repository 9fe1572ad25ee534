/*
 * Stores the attributes of a tag as two parallel lists and answers by position or plain name.
 * Lookups that need namespaces, qualified names or types return fixed empty results.
 */
#include "qoSAXAttributes.h"

namespace qoXML {

SAXAttributes::~SAXAttributes() = default;

void SAXAttributesImpl::add(const qoString::IString& name, const qoString::IString& value)
{
    // Both lists grow together, so one index serves a name and its value.
    names.append(name);
    values.append(value);
}

int SAXAttributesImpl::getIndexFromName(const qoString::IString&, const qoString::IString&) const
{
    // The answer even for a name that is present; getValueFromName is the lookup that searches.
    return -1;
}

int SAXAttributesImpl::getIndexFromQName(const qoString::IString&) const
{
    return -1;
}

int SAXAttributesImpl::getLength() const
{
    return names.size();
}

qoString::IString SAXAttributesImpl::getLocalName(int index) const
{
    // An index outside the list, negative ones included, gives an empty string.
    return index >= 0 && index < names.size() ? names[index] : qoString::IString();
}

qoString::IString SAXAttributesImpl::getQName(int) const
{
    return qoString::IString();
}

qoString::IString SAXAttributesImpl::getType(int) const
{
    return qoString::IString();
}

qoString::IString SAXAttributesImpl::getTypeFromName(const qoString::IString&, const qoString::IString&) const
{
    return qoString::IString();
}

qoString::IString SAXAttributesImpl::getTypeFromQName(const qoString::IString&) const
{
    return qoString::IString();
}

qoString::IString SAXAttributesImpl::getURI(int) const
{
    return qoString::IString();
}

qoString::IString SAXAttributesImpl::getValue(int index) const
{
    return index >= 0 && index < values.size() ? values[index] : qoString::IString();
}

qoString::IString SAXAttributesImpl::getValueFromName(const qoString::IString& uri,
                                                      const qoString::IString& localName) const
{
    if (!uri.isEmpty())
        return qoString::IString();
    // With the names Size and size, looking up SIZE returns values[0], as the first match ends the
    // search. An attribute that is present but empty gives the same result as a missing one.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compareNoCase(localName) == 0)
            return values[i];
    return qoString::IString();
}

qoString::IString SAXAttributesImpl::getValueFromQName(const qoString::IString&) const
{
    return qoString::IString();
}

} // namespace qoXML
