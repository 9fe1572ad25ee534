#pragma once

#include "qoPersistentDataIO.h"

class TpHotkeyHandler;

namespace qoXML {
class XMLFileWriter;
}

// The hotkeys file "customizedHotkeys.xml" of the preference folder: the
// bindings that differ from the built-in ones, one `command` element each
// (cmdId and key, unsigned decimal), by ascending command.  Only a command's
// main key is stored; 0 stores a cleared binding.  The file is outside input:
// a file that does not parse keeps what it read before the problem and reads
// as false, an entry that names no command or a key that cannot be bound is
// logged and skipped.  The reader expects the bindings reset to the defaults
// first, so that the file only overrides.
class TpHotkeysIO : public qoPersistentDataIO
{
public:
    TpHotkeysIO();

    // The file of setLocation or ourSetLocation.
    bool write(const TpHotkeyHandler& handler) const;
    bool read(TpHotkeyHandler& handler) const;
    // False for an empty path and when the file cannot be written or read;
    // a write that fails leaves the previous file as it was.
    bool write(const TpHotkeyHandler& handler, const qoString::IString& path) const;
    bool read(TpHotkeyHandler& handler, const qoString::IString& path) const;
    // The command elements, into an open writer.
    bool write(const TpHotkeyHandler& handler, qoXML::XMLFileWriter* writer) const;

    // The persistent-data forms do nothing.
    bool write(const qoPersistentDataMap& map, bool onlyGroup, uint32_t group) const override;
    bool read(qoPersistentDataMap& map) const override;

    static const wchar_t* const sm_fileName;
    static const wchar_t* const sm_documentTag;
    static const wchar_t* const sm_versionTag;
    static const wchar_t* const sm_versionVal;
    static const wchar_t* const sm_commandTag;
    static const wchar_t* const sm_cmdIdTag;
    static const wchar_t* const sm_keyValTag;
};
