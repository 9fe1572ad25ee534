/*
 * Creates the user preferences with their defaults, fills them and the other preference stores
 * from the user's folders, and writes them back. The bool and float members point at values that
 * qoUserPreference holds by name, so reading a file through sPreferenceMap changes what the
 * accessors return. Hotkeys go through TpHotkeysIO, and brushes, colours and presets through ports
 * that are given the preference folder. A user preference or hotkey file found damaged at load is
 * remembered in m_damaged, and the next write of that path moves it aside first, so load has to
 * come before any store.
 */
#include "TpPreferences.h"

#include <algorithm>

#include "BrushManagerPort.h"
#include "ColourPort.h"
#include "OnCanvasPort.h"
#include "TpFeatureManager.h"
#include "TpHotkeyHandler.h"
#include "TpHotkeysIO.h"
#include "TpOutsideXMLFile.h"
#include "qoFile.h"
#include "qoLog.h"
#include "qoMutex.h"
#include "qoUserPreferenceContentHandler.h"
#include "qoUserPreferenceIO.h"
#include "qoUserPreferenceTypes.h"

// These names tie a preference together: the constructor creates it under the name and
// resetPreferences finds it by the same one.
const wchar_t* const TpPreferences::kShowQuickTourOnLaunch = L"Show Quick Tour on Launch";
const wchar_t* const TpPreferences::kShowBannerOnLaunch = L"Show Banner on Launch";
const wchar_t* const TpPreferences::kEnableCreateCustomBrushAlert = L"Enable Create Custom Brush Alert";
const wchar_t* const TpPreferences::kEnableInteractLayerEditorAlert = L"Enable Interact layer editor Alert";
const wchar_t* const TpPreferences::kLeftHanded = L"Left Handed";
const wchar_t* const TpPreferences::kEnableRotateCanvas = L"Enable Rotate Canvas";
const wchar_t* const TpPreferences::kUseSystemColorEditor = L"Use System Color Editor";
const wchar_t* const TpPreferences::kEnableBrushResizeOpacity = L"Enable Brush Resize Opacity";
const wchar_t* const TpPreferences::kEnableColorBrightnessSaturation = L"Enable Color Brightness Saturation";
const wchar_t* const TpPreferences::kEnableColorBrightnessOnly = L"Enable Color Brightness Only";
const wchar_t* const TpPreferences::kEnableColorSaturationOnly = L"Enable Color Saturation Only";
const wchar_t* const TpPreferences::kSteadyStrokeSmoothness = L"Steady Stroke Smoothness";
const wchar_t* const TpPreferences::kPenPressureMultiplier = L"Pen Pressure Multiplier";
const wchar_t* const TpPreferences::kStylusTiltStartAngle = L"Stylus Tilt Start Angle";
const wchar_t* const TpPreferences::kStylusTiltEndAngle = L"Stylus Tilt End Angle";
const wchar_t* const TpPreferences::kStylusTiltToSquishRatio = L"Stylus Tilt To Squish Ratio";

namespace {

// Shared with the settings other products of the line show (group 1).
constexpr uint32_t kSharedGroup = 1;

// False for an empty path, which is what the folders are without a TpFeatureManager; the callers
// then neither read nor write.
bool makeFolder(const qoOS::Filename& folder)
{
    if (folder.path.isEmpty())
        return false;
    qoOS::File made(folder.path);
    return made.makeDirectoryAll().code() == qoOS::File::ErrNone;
}

// Asks the writer for its own path, so that reading and writing cannot disagree on the file name.
qoOS::Filename userPreferencesFile(const qoOS::Filename& folder)
{
    qoUserPreferenceIO io;
    io.ourSetLocation(folder);
    return io.testPath();
}

} // namespace

// The third argument of a bool preference is its group: of these only the quick tour and rotate
// canvas switches are in group 1 and so also go to the shared file. C++ initialises the members in
// their declaration order in the class, whatever the order here, so the two lists are kept alike.
TpPreferences::TpPreferences()
    : m_showQuickTourOnLaunch(qoUserPreferenceBool::sCreate(kShowQuickTourOnLaunch, true, kSharedGroup)),
      m_showBannerOnLaunch(qoUserPreferenceBool::sCreate(kShowBannerOnLaunch, true, 0)),
      m_enableCreateCustomBrushAlert(qoUserPreferenceBool::sCreate(kEnableCreateCustomBrushAlert, false, 0)),
      m_enableInteractLayerEditorAlert(qoUserPreferenceBool::sCreate(kEnableInteractLayerEditorAlert, false, 0)),
      m_leftHanded(qoUserPreferenceBool::sCreate(kLeftHanded, false, 0)),
      m_enableRotateCanvas(qoUserPreferenceBool::sCreate(kEnableRotateCanvas, true, kSharedGroup)),
      m_useSystemColorEditor(qoUserPreferenceBool::sCreate(kUseSystemColorEditor, false, 0)),
      m_enableBrushResizeOpacity(qoUserPreferenceBool::sCreate(kEnableBrushResizeOpacity, true, 0)),
      m_enableColorBrightnessSaturation(qoUserPreferenceBool::sCreate(kEnableColorBrightnessSaturation, true, 0)),
      m_enableColorBrightnessOnly(qoUserPreferenceBool::sCreate(kEnableColorBrightnessOnly, false, 0)),
      m_enableColorSaturationOnly(qoUserPreferenceBool::sCreate(kEnableColorSaturationOnly, false, 0)),
      m_steadyStrokeSmoothness(qoUserPreferenceFloat::sCreate(kSteadyStrokeSmoothness, 0.2f)),
      m_penPressureMultiplier(qoUserPreferenceFloat::sCreate(kPenPressureMultiplier, 1.0f)),
      m_stylusTiltStartAngle(qoUserPreferenceFloat::sCreate(kStylusTiltStartAngle, 75.0f)),
      m_stylusTiltEndAngle(qoUserPreferenceFloat::sCreate(kStylusTiltEndAngle, 30.0f)),
      m_stylusTiltToSquishRatio(qoUserPreferenceFloat::sCreate(kStylusTiltToSquishRatio, 4.0f)),
      m_migrationIO(&TpMigrationIO::system())
{
}

TpPreferences::~TpPreferences() = default;

void TpPreferences::load()
{
    // Must come first: the steps below read the folder it fills, and once that folder holds files
    // of its own, an unmarked migration no longer runs.
    migrateFromPreviousVersion();
    loadUserPreferences();
    loadHotkeysPreferences();
    loadZaveduPreferences();
    tpPort<BrushManagerPort>().load(preferencePath());
    loadTavixPreferences();
    loadColorPreferences();
}

void TpPreferences::store(qoThread::Mutex& mutex)
{
    {
        // The inner block ends the lock before the brush and colour files are written, so other
        // threads need not wait for them.
        qoThread::MutexOp lock(mutex, true);
        lock.lock();
        storeUserPreferences();
    }
    // The hotkeys and the Zavedu presets are read by load but not written here; their own store
    // methods do that.
    tpPort<BrushManagerPort>().store(preferencePath());
    storeTavixPreferences();
    storeColorPreferences();
}

void TpPreferences::migrateFromPreviousVersion()
{
    // The outcome is not needed: run logs a failed copy itself, and loading goes on with whatever
    // the folder holds.
    if (TpFeatureManager* features = TpFeatureManager::theOne())
        TpPreferenceMigration(*m_migrationIO).run(*features);
}

qoOS::Filename TpPreferences::preferencePath() const
{
    TpFeatureManager* features = TpFeatureManager::theOne();
    return qoOS::Filename(features ? features->getPrefPath() : qoString::IString());
}

qoOS::Filename TpPreferences::sharedPath() const
{
    TpFeatureManager* features = TpFeatureManager::theOne();
    return qoOS::Filename(features ? features->getSharedPath() : qoString::IString());
}

void TpPreferences::loadUserPreferences()
{
    // Both files go into the same map, so the later read overwrites: with Enable Rotate Canvas
    // true in the first and false in the shared one, it ends false.
    readUserPreferences(preferencePath());
    readUserPreferences(sharedPath());
}

void TpPreferences::storeUserPreferences()
{
    // The first call writes the whole map, the second only group 1, so a shared preference stands
    // in both files.
    writeUserPreferences(preferencePath(), false, 0);
    writeUserPreferences(sharedPath(), true, kSharedGroup);
}

void TpPreferences::readUserPreferences(const qoOS::Filename& folder)
{
    // Reading also creates the folder, so even a first start leaves it on disk.
    if (!makeFolder(folder))
        return;
    const qoString::IString file = userPreferencesFile(folder).path;
    qoUserPreferenceContentHandler content(qoUserPreference::sPreferenceMap());
    // A missing file is normal and leaves the defaults; only a damaged one is noted.
    if (TpOutsideXMLFile::read(file, qoUserPreferenceIO::sm_documentTag, content) == TpOutsideXMLFile::kDamaged)
        noteDamaged(file);
}

void TpPreferences::noteDamaged(const qoString::IString& file)
{
    // A second load may find the same file damaged, and one entry per path is needed because
    // keepDamagedAside erases just one.
    if (std::find(m_damaged.begin(), m_damaged.end(), file) == m_damaged.end())
        m_damaged.push_back(file);
}

void TpPreferences::keepDamagedAside(const qoString::IString& file)
{
    const auto damaged = std::find(m_damaged.begin(), m_damaged.end(), file);
    if (damaged == m_damaged.end())
        return;
    TpOutsideXMLFile::keepDamagedCopy(*damaged);
    m_damaged.erase(damaged);
}

void TpPreferences::writeUserPreferences(const qoOS::Filename& folder, bool onlyGroup, uint32_t group)
{
    if (!makeFolder(folder))
        return;
    qoUserPreferenceIO io;
    io.ourSetLocation(folder);
    keepDamagedAside(io.testPath().path);
    if (!io.write(qoUserPreference::sPreferenceMap(), onlyGroup, group))
        qoLog::wlog(TpOutsideXMLFile::kLogCategory, L"%S could not be written; the previous file is kept",
                    io.testPath().path.asWChar());
}

void TpPreferences::loadHotkeysPreferences()
{
    TpHotkeyHandler& handler = *TpHotkeyHandler::makeMeTheOne();
    handler.resetHotkeysToDefault();
    TpHotkeysIO io;
    io.ourSetLocation(preferencePath());
    // A failed read may just mean that there is no file yet; the existence test separates that
    // from damage.
    if (!io.read(handler) && qoOS::doesFileExist(io.testPath()))
        noteDamaged(io.testPath().path);
}

void TpPreferences::storeHotkeysPreferences()
{
    if (!makeFolder(preferencePath()))
        return;
    TpHotkeysIO io;
    io.ourSetLocation(preferencePath());
    keepDamagedAside(io.testPath().path);
    if (!io.write(*TpHotkeyHandler::makeMeTheOne()))
        qoLog::wlog(TpOutsideXMLFile::kLogCategory, L"%S could not be written; the previous file is kept",
                    io.testPath().path.asWChar());
}

void TpPreferences::loadZaveduPreferences() { tpPort<OnCanvasPort>().readZaveduMMPresets(preferencePath()); }
void TpPreferences::storeZaveduPreferences() { tpPort<OnCanvasPort>().writeZaveduMMPresets(preferencePath()); }
void TpPreferences::loadTavixPreferences() { tpPort<ColourPort>().readTavixPresets(preferencePath()); }
void TpPreferences::storeTavixPreferences() { tpPort<ColourPort>().writeTavixPresets(preferencePath()); }

void TpPreferences::loadColorPreferences()
{
    tpPort<ColourPort>().readColorPresets(preferencePath());
    tpPort<ColourPort>().readEditorColorPresets(preferencePath());
}

void TpPreferences::storeColorPreferences()
{
    tpPort<ColourPort>().writeColorPresets(preferencePath());
    tpPort<ColourPort>().writeEditorColorPresets(preferencePath());
}

void TpPreferences::loadLegacyBrushPreferences()
{
    tpPort<BrushManagerPort>().readLegacyBrushPreferences(preferencePath());
}

void TpPreferences::resetPreferences(qoPersistentData::PrefResetType type)
{
    // The bits are tested one by one, so they combine: 9 (1 + 8) runs both blocks. kResetColors
    // alone changes nothing here.
    if (type & kResetPreferenceSettings) {
        qoUserPreference::reset(kEnableRotateCanvas);
        qoUserPreference::reset(kPenPressureMultiplier);
        qoUserPreference::reset(kUseSystemColorEditor);
    }
    if (type & kResetBrushes) {
        qoUserPreference::reset(kEnableBrushResizeOpacity);
        qoUserPreference::reset(kEnableColorBrightnessSaturation);
        qoUserPreference::reset(kEnableColorBrightnessOnly);
        qoUserPreference::reset(kEnableColorSaturationOnly);
    }
    // Left Handed answers to two bits. kResetAll is 15 and lacks kResetWindowLayout (16), yet
    // reaches this line through bit 8.
    if (type & (kResetPreferenceSettings | kResetWindowLayout))
        qoUserPreference::reset(kLeftHanded);
}
