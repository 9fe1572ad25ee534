#pragma once

#include "qoSAXContentHandler.h"

// The base of the readers of persistent-data files.
class qoPersistentDataContentHandler : public qoXML::SAXContentHandler
{
};
