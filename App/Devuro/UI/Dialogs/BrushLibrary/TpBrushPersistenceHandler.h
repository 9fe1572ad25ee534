#pragma once

#include "qoIString.h"
#include "qoPreferenceResetEventHandler.h"

// Asks the user for the file of a brush-set export or import and remembers
// the folder last used (the preference "Last Brush File Directory", kept
// only when a file was chosen).  One instance, made on first use.  Main
// thread only.
class TpBrushPersistenceHandler : public qoPreferenceResetEventHandler
{
public:
    static constexpr const wchar_t* kLastDirectoryKey = L"Last Brush File Directory";
    static constexpr const wchar_t* kDefaultSetName = L"Custom Brush Set";
    // The preferences' reset of their settings.
    static constexpr unsigned kResetSettings = 8;

    static TpBrushPersistenceHandler& theOne();

    TpBrushPersistenceHandler();
    virtual ~TpBrushPersistenceHandler();
    TpBrushPersistenceHandler(const TpBrushPersistenceHandler&) = delete;
    TpBrushPersistenceHandler& operator=(const TpBrushPersistenceHandler&) = delete;

    qoString::IString getLastBrushFileDirectory() const;
    void setLastBrushFileDirectory(const qoString::IString& folder);
    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType) override {}

    // A brush-set file to import ("ikbrushes", "zip" or "xml"); false when
    // the user cancelled.
    virtual bool promptForImportFile(qoString::IString& path) = 0;
    // A brush-set file to write, proposing the name ("Custom Brush Set" for
    // none); false when the user cancelled.
    virtual bool promptForExportFile(qoString::IString& path, const qoString::IString& name) = 0;

protected:
    // Remembers the folder of a chosen file.
    void rememberFolderOf(const qoString::IString& path);

private:
    qoString::IString* m_lastDirectory;
};
