#pragma once

#include <memory>

#include "qoCString.h"

namespace qoOS {
class Filename;
} // namespace qoOS

namespace Zize {
class Document;
class DocumentReader;
class WpiParser;
} // namespace Zize

// A digital-pen file read at once, held so that what is drawn later is what
// was read, whatever becomes of the file: a WPI packet file ("WPI") or an
// InkML file ("WAC").
class qoKestrixDocument
{
public:
    // Reads the file of the type; another type reads nothing.
    qoKestrixDocument(const qoOS::Filename& file, const qoString::CString& type);
    ~qoKestrixDocument();
    qoKestrixDocument(const qoKestrixDocument&) = delete;
    qoKestrixDocument& operator=(const qoKestrixDocument&) = delete;

    // The pen document read; null for another type.
    Zize::Document* get() const;
    // The file was read whole: only such a document is drawn.
    bool complete() const;

private:
    std::unique_ptr<Zize::WpiParser> m_wpi;
    std::unique_ptr<Zize::DocumentReader> m_inkml;
};
