#pragma once

#include <vector>

#include "TpPreferenceMigration.h"
#include "qoFilename.h"
#include "qoPersistentData.h"

namespace qoThread {
class Mutex;
}

// The application's preference store: its typed user preferences, and which
// file of the user's folders is read and written, in which order and under
// which lock.  Loaded once at start-up (after carrying an older version's
// folders over on the first run), stored at shutdown; the single-file
// operations serve the windows that change one file.  Main thread only.
//
// Preference files are outside input: a file that does not parse is logged and
// the preferences keep their defaults (or what was read before the damage);
// the damaged file is moved aside before the next store writes a new one.
class TpPreferences
{
public:
    // Bits of resetPreferences.
    enum : unsigned int {
        kResetBrushes = 1,
        kResetColors = 2,
        kResetPreferenceSettings = 8,
        kResetAll = 15,
        kResetWindowLayout = 0x10,
    };

    static const wchar_t* const kShowQuickTourOnLaunch;
    static const wchar_t* const kShowBannerOnLaunch;
    static const wchar_t* const kEnableCreateCustomBrushAlert;
    static const wchar_t* const kEnableInteractLayerEditorAlert;
    static const wchar_t* const kLeftHanded;
    static const wchar_t* const kEnableRotateCanvas;
    static const wchar_t* const kUseSystemColorEditor;
    static const wchar_t* const kEnableBrushResizeOpacity;
    static const wchar_t* const kEnableColorBrightnessSaturation;
    static const wchar_t* const kEnableColorBrightnessOnly;
    static const wchar_t* const kEnableColorSaturationOnly;
    static const wchar_t* const kSteadyStrokeSmoothness;
    static const wchar_t* const kPenPressureMultiplier;
    static const wchar_t* const kStylusTiltStartAngle;
    static const wchar_t* const kStylusTiltEndAngle;
    static const wchar_t* const kStylusTiltToSquishRatio;

    // Creates the sixteen preferences, in the order above.
    TpPreferences();
    virtual ~TpPreferences();

    void load();
    // The mutex (the application's recursive one) is held only while the user
    // preferences are written.
    void store(qoThread::Mutex& mutex);

    // The virtual steps are the parts of load and store.
    virtual void migrateFromPreviousVersion();
    // "userPreferences" of the preference folder, then of the shared folder,
    // whose values win (it holds only the group-1 preferences).
    virtual void loadUserPreferences();
    virtual void storeUserPreferences();
    // "customizedHotkeys": the hotkey handler back at its built-in bindings,
    // then the user's from the file.  Stored when the bindings change (the
    // preferences dialog), not by store.
    virtual void loadHotkeysPreferences();
    virtual void storeHotkeysPreferences();
    virtual void loadZaveduPreferences();
    virtual void storeZaveduPreferences();
    virtual void loadTavixPreferences();
    virtual void storeTavixPreferences();
    // "colorPresets", then "editorColorPreset".
    virtual void loadColorPreferences();
    virtual void storeColorPreferences();
    void loadLegacyBrushPreferences();

    // The user's preference folder; empty without a product configuration.
    qoOS::Filename preferencePath() const;
    void resetPreferences(qoPersistentData::PrefResetType type);

    // Migrations copy through io from now on (tests).
    void setMigrationIO(TpMigrationIO& io) { m_migrationIO = &io; }

    // The live values, valid for the life of the process.
    bool& showQuickTourOnLaunch() { return *m_showQuickTourOnLaunch; }
    bool& showBannerOnLaunch() { return *m_showBannerOnLaunch; }
    bool& enableCreateCustomBrushAlert() { return *m_enableCreateCustomBrushAlert; }
    bool& enableInteractLayerEditorAlert() { return *m_enableInteractLayerEditorAlert; }
    bool& leftHanded() { return *m_leftHanded; }
    bool& enableRotateCanvas() { return *m_enableRotateCanvas; }
    bool& useSystemColorEditor() { return *m_useSystemColorEditor; }
    bool& enableBrushResizeOpacity() { return *m_enableBrushResizeOpacity; }
    bool& enableColorBrightnessSaturation() { return *m_enableColorBrightnessSaturation; }
    bool& enableColorBrightnessOnly() { return *m_enableColorBrightnessOnly; }
    bool& enableColorSaturationOnly() { return *m_enableColorSaturationOnly; }
    float& steadyStrokeSmoothness() { return *m_steadyStrokeSmoothness; }
    float& penPressureMultiplier() { return *m_penPressureMultiplier; }
    float& stylusTiltStartAngle() { return *m_stylusTiltStartAngle; }
    float& stylusTiltEndAngle() { return *m_stylusTiltEndAngle; }
    float& stylusTiltToSquishRatio() { return *m_stylusTiltToSquishRatio; }

private:
    // The two "userPreferences" files: of the preference folder and of the
    // shared folder.
    qoOS::Filename sharedPath() const;
    void readUserPreferences(const qoOS::Filename& folder);
    void writeUserPreferences(const qoOS::Filename& folder, bool onlyGroup, uint32_t group);
    // A file found damaged at load is moved aside before it is written again.
    void noteDamaged(const qoString::IString& file);
    void keepDamagedAside(const qoString::IString& file);

    bool* m_showQuickTourOnLaunch;
    bool* m_showBannerOnLaunch;
    bool* m_enableCreateCustomBrushAlert;
    bool* m_enableInteractLayerEditorAlert;
    bool* m_leftHanded;
    bool* m_enableRotateCanvas;
    bool* m_useSystemColorEditor;
    bool* m_enableBrushResizeOpacity;
    bool* m_enableColorBrightnessSaturation;
    bool* m_enableColorBrightnessOnly;
    bool* m_enableColorSaturationOnly;
    float* m_steadyStrokeSmoothness;
    float* m_penPressureMultiplier;
    float* m_stylusTiltStartAngle;
    float* m_stylusTiltEndAngle;
    float* m_stylusTiltToSquishRatio;

    TpMigrationIO* m_migrationIO;
    // Files found damaged at load, moved aside before they are written again.
    std::vector<qoString::IString> m_damaged;
};
