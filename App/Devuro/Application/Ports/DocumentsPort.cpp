#include "DocumentsPort.h"

DocumentsPort::Document::~Document() = default;

DocumentsPort::Document* DocumentsPort::currentDevuroDocument() { return nullptr; }
bool DocumentsPort::hasWindowController() { return false; }
