#pragma once

#include "qoIString.h"
#include "qoVector.h"

namespace qoXML {

// The attributes of one start tag as the reader hands them to a content handler.
class SAXAttributes
{
public:
    virtual ~SAXAttributes();
    virtual int getIndexFromName(const qoString::IString& uri, const qoString::IString& localName) const = 0;
    virtual int getIndexFromQName(const qoString::IString& qName) const = 0;
    virtual int getLength() const = 0;
    virtual qoString::IString getLocalName(int index) const = 0;
    virtual qoString::IString getQName(int index) const = 0;
    virtual qoString::IString getType(int index) const = 0;
    virtual qoString::IString getTypeFromName(const qoString::IString& uri,
                                              const qoString::IString& localName) const = 0;
    virtual qoString::IString getTypeFromQName(const qoString::IString& qName) const = 0;
    virtual qoString::IString getURI(int index) const = 0;
    virtual qoString::IString getValue(int index) const = 0;
    virtual qoString::IString getValueFromName(const qoString::IString& uri,
                                               const qoString::IString& localName) const = 0;
    virtual qoString::IString getValueFromQName(const qoString::IString& qName) const = 0;
};

// The reader's attribute list: names and values in the order of the tag.  The
// parser works without namespaces, so only plain names are looked up; readers
// use getValueFromName("", name).
class SAXAttributesImpl : public SAXAttributes
{
public:
    void add(const qoString::IString& name, const qoString::IString& value);

    int getIndexFromName(const qoString::IString& uri, const qoString::IString& localName) const override;
    int getIndexFromQName(const qoString::IString& qName) const override;
    int getLength() const override;
    qoString::IString getLocalName(int index) const override;
    qoString::IString getQName(int index) const override;
    qoString::IString getType(int index) const override;
    qoString::IString getTypeFromName(const qoString::IString& uri,
                                      const qoString::IString& localName) const override;
    qoString::IString getTypeFromQName(const qoString::IString& qName) const override;
    qoString::IString getURI(int index) const override;
    qoString::IString getValue(int index) const override;
    // The first attribute of that name, letter case ignored; empty when the uri
    // is not empty or no attribute matches.
    qoString::IString getValueFromName(const qoString::IString& uri,
                                       const qoString::IString& localName) const override;
    qoString::IString getValueFromQName(const qoString::IString& qName) const override;

    qo::vector<qoString::IString> names;
    qo::vector<qoString::IString> values;
};

} // namespace qoXML
