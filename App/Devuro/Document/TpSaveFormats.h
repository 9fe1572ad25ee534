#pragma once

#include <vector>

#include "qoIString.h"

// One entry of the format list of the save and export panels: its title, the
// file extensions it allows (without dots; the first is the one a name
// without extension gets), the type whose save options the settings button
// shows (empty: none), and whether the file is written by the PSD writer
// although its extension is a TIFF one.
struct TpSaveFormat
{
    qoString::IString m_title;
    std::vector<qoString::IString> m_extensions;
    qoString::IString m_typeName;
    bool m_psdInTiff = false;
};

// The formats offered when saving and exporting.  Titles are the untranslated
// ones; the panels translate them for display.
class TpSaveFormats
{
public:
    // The flipbook package's extension, also the type name of its entry.
    static const wchar_t* const kFlipbookExtension;

    // The list for a panel: a picture (seven entries, saved or exported), a
    // flipbook saved as its package, or a flipbook exported as the kind of
    // qoExportOptions (one entry per animation kind, six for the current
    // frame, none for a kind it does not know).
    static std::vector<TpSaveFormat> forPanel(bool forExport, bool forAnimation, int exportKind);

    // The entry a panel starts on: the one titled defaultTitle for a
    // picture, the first otherwise and when no title matches; -1 for an
    // empty list.
    static int defaultEntry(const std::vector<TpSaveFormat>& formats, bool forAnimation,
                            const qoString::IString& defaultTitle);

    // The title a panel is opened with: by export kind for an export, the
    // package for a flipbook, else TIFF or PSD by the document's preference
    // "Default save format is Tiff".
    static qoString::IString defaultTitle(bool forExport, bool forAnimation, int exportKind, bool tiffByDefault);
};
