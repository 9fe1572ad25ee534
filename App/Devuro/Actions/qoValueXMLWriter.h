#pragma once

#include "qoValueXMLAttachments.h"

class qoValue;

namespace qoXML {
class XMLFileWriter;
}

namespace qoValueXML {

// Writes the value as its element: null, string, true, false, real ("%0.20g"),
// integer, array, dict (each key, in key order, before its value) or image (a
// path attribute naming the attachment, saved as TIFF beside the file; an
// image value without an image is written as null).  False at the first write
// or image save that fails, and for a value of any other class.
bool writeValue(qoXML::XMLFileWriter& writer, AttachmentsHandler& attachments, qoValue* value);

} // namespace qoValueXML
