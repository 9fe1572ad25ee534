/*
 * Writes a tree of values as XML elements and saves its images as separate files. writeValue picks
 * the element by the value's dynamic type, and arrays and dictionaries call it again for their
 * contents. A failure at any depth returns false up through the levels, so the outermost result
 * covers the whole tree.
 */
#include "qoValueXMLWriter.h"

#include "qoArray.h"
#include "qoDictionary.h"
#include "qoFileIOContext.h"
#include "qoImageFileManager.h"
#include "qoImageValue.h"
#include "qoNumberValue.h"
#include "qoStringValue.h"
#include "qoXMLFileWriter.h"

namespace qoValueXML {

namespace {

bool writeEmpty(qoXML::XMLFileWriter& writer, const wchar_t* name)
{
    const bool begun = writer.beginElement(name);
    // endElement comes first in the expression, so it runs even if beginElement failed.
    return writer.endElement() && begun;
}

bool writeNumber(qoXML::XMLFileWriter& writer, const qoNumberValue& number)
{
    switch (number.kind()) {
    case qoNumberValue::kBoolean: return writeEmpty(writer, number.booleanValue() ? L"true" : L"false");
    case qoNumberValue::kReal: return writer.addSingleLineElement(L"real", number.stringValue());
    // Both kinds share one element name. ContentHandler goes by the minus sign, so a signed 7 is
    // read back as unsigned.
    case qoNumberValue::kSigned:
    case qoNumberValue::kUnsigned: return writer.addSingleLineElement(L"integer", number.stringValue());
    }
    return false;
}

bool writeArray(qoXML::XMLFileWriter& writer, AttachmentsHandler& attachments, const qoArray& array)
{
    if (!writer.beginElement(L"array"))
        return false;
    for (int i = 0; i < array.count(); ++i)
        if (!writeValue(writer, attachments, array.valueAtIndex(i)))
            return false;
    return writer.endElement();
}

bool writeDictionary(qoXML::XMLFileWriter& writer, AttachmentsHandler& attachments, const qoDictionary& dictionary)
{
    if (!writer.beginElement(L"dict"))
        return false;
    qoDictionary::Enumerator entries = dictionary.enumerator();
    qoString::IString key;
    qoValue* value = nullptr;
    // Each key is followed directly by its value, the order ContentHandler insists on. A null
    // value still gets an element, which keeps the pairs whole.
    while (entries.next(key, value))
        if (!writer.addSingleLineElement(L"key", key) || !writeValue(writer, attachments, value))
            return false;
    return writer.endElement();
}

bool writeImage(qoXML::XMLFileWriter& writer, AttachmentsHandler& attachments, const qoImageValue& value)
{
    // Tested before a name is generated, so that a missing image uses up no attachment number.
    if (!value.image())
        return writeEmpty(writer, L"null");
    qoString::IString fullPath, name;
    attachments.generateNextAttachment(L"tif", fullPath, name);
    // The element stores the bare file name, which openAttachment joins to its folder; a path with
    // slashes would be refused there.
    const bool written = writer.beginElement(L"image") && writer.addAttribute(L"path", name);
    if (!writer.endElement() || !written)
        return false;
    qoFileIOContext context;
    context.m_filename = fullPath;
    context.m_image = value.image();
    context.m_fileType = "TIFF";
    return qoImageFileManager::theOne()->saveFlattenedImageToFile(context);
}

} // namespace

bool writeValue(qoXML::XMLFileWriter& writer, AttachmentsHandler& attachments, qoValue* value)
{
    if (!value)
        return writeEmpty(writer, L"null");
    if (const auto* text = dynamic_cast<const qoStringValue*>(value))
        return writer.addSingleLineElement(L"string", text->stringValue());
    if (const auto* number = dynamic_cast<const qoNumberValue*>(value))
        return writeNumber(writer, *number);
    if (const auto* array = dynamic_cast<const qoArray*>(value))
        return writeArray(writer, attachments, *array);
    if (const auto* dictionary = dynamic_cast<const qoDictionary*>(value))
        return writeDictionary(writer, attachments, *dictionary);
    if (const auto* image = dynamic_cast<const qoImageValue*>(value))
        return writeImage(writer, attachments, *image);
    // A value of another type fails the write instead of being left out silently.
    return false;
}

} // namespace qoValueXML
