/*
 * Turns choices made in the application into named analytics events and passes them to the
 * embedded m_mixpanel. Methods that report a single choice look its id up in a local table with
 * nameOf and send the text through trackNamed; events with other properties build them in place.
 * Consent and identity are held as pointers to preference values, so assigning through m_enabled
 * or m_machineId changes the preference itself. Events that test isInitialized are dropped
 * silently until initialize has run. The object is also the layer's delegate and supplies it with
 * property names, the version and the HTTP connection.
 */
#include "TpMixpanel.h"

#include "TpFeatureManager.h"
#include "TpNetworkSettings.h"
#include "TpOEMConfig.h"
#include "TpPreferences.h"
#include "qoURL.h"
#include "qoUserPreference.h"
#include "qoUserPreferenceTypes.h"

TpMixpanel* TpMixpanel::_theOne = nullptr;

namespace {

using qoAnalytics::Properties;

// Shared with the other products of the line.
constexpr uint32_t kSharedGroup = 1;

// A row ties the id that a caller passes to the text that is reported. The ids are written as
// plain numbers in most tables, so a change of numbering on the caller's side must be repeated
// here.
struct Named
{
    unsigned int value;
    const wchar_t* name;
};

// Scans the table from the top and returns the first match, or null for an id without a row.
// Callers rely on that null to mean "send nothing". The returned text is a literal, so it outlives
// the call.
template <size_t N>
const wchar_t* nameOf(const Named (&table)[N], unsigned int value)
{
    for (const Named& row : table)
        if (row.value == value)
            return row.name;
    return nullptr;
}

// The live value of a preference that the application's preferences
// declare; their default while they do not exist yet.  Read, never declared
// here, so that their defaults and groups stay theirs.
bool applicationPreference(const wchar_t* name, bool absent)
{
    qoPersistentDataMap& map = qoUserPreference::sPreferenceMap();
    qoPersistentDataMap::iterator found = map.find(qoString::IString(name));
    // An entry of this name that is not a Boolean preference fails the cast and yields the default
    // too, just like a missing one.
    if (found != map.end())
        if (const qoUserPreferenceBool* preference = dynamic_cast<const qoUserPreferenceBool*>(found.value()))
            return preference->value();
    return absent;
}

qoString::IString* machineIdPreference()
{
    return qoUserPreferenceString::sCreate(L"MixpanelMachineId", qoString::IString(), kSharedGroup);
}

// Off until the user approves: no usage data leaves without consent.
bool* enabledPreference()
{
    return qoUserPreferenceBool::sCreate(L"MixpanelEnabled", false, kSharedGroup);
}

} // namespace

TpMixpanel::TpMixpanel() : m_machineId(machineIdPreference()), m_enabled(enabledPreference()) {}

TpMixpanel::TpMixpanel(qoAnalytics::Analytics& client)
    : m_machineId(machineIdPreference()), m_enabled(enabledPreference()), m_mixpanel(client)
{
}

// Members are destroyed in reverse order of declaration, so m_mixpanel goes first, while
// m_connection and the preference pointers that its delegate calls use still exist. Keep
// m_mixpanel the last member.
TpMixpanel::~TpMixpanel() = default;

void TpMixpanel::initialize()
{
    m_device = TpOEMConfig::instance().getDevice();
    // A layer that is already initialised is not set up again, but its user id is still copied to
    // the preference below. The layer receives this object as its delegate, so the front end has
    // to outlive its use by the layer.
    if (!m_mixpanel.isInitialized()) {
        const std::string& token = TpNetworkSettings::theOne().m_analyticsToken;
        m_mixpanel.initialize(qoString::IString(token.c_str(), qoString::UTF8), this, *m_machineId, m_device,
                              *m_enabled);
    }
    *m_machineId = m_mixpanel.getUserId();
}

// The consent is stored before the layer is told, and the user id is read back after the switch,
// so that the stored identity matches what the layer reports in its new state.
void TpMixpanel::enable(bool enabled)
{
    *m_enabled = enabled;
    m_mixpanel.enable(enabled);
    // Before initialize the layer holds no identity yet: the stored one stays.
    if (m_mixpanel.isInitialized())
        *m_machineId = m_mixpanel.getUserId();
}

void TpMixpanel::appEvent(qoMixpanel::AppEventType type)
{
    m_mixpanel.appEvent(type);
}

void TpMixpanel::dataCollectEvent(qoMixpanel::DataCollectEventType type)
{
    m_mixpanel.dataCollectEvent(type);
}

void TpMixpanel::fileEvent(qoMixpanel::FileEventType event, qoMixpanel::FileType type, int width, int height,
                           int layers)
{
    m_mixpanel.fileEvent(event, type, width, height, layers);
}

void TpMixpanel::brushEvent(int mediaType, int brushType)
{
    m_mixpanel.brushEvent(mediaType, brushType);
}

void TpMixpanel::bannerLoadEvent(qoMixpanel::BannerTitleType title, qoMixpanel::BannerSubtitleType subtitle,
                                 const qoString::IString& language)
{
    // Testing first means that the locale is not looked up for an event that would be dropped. An
    // empty language is replaced by qoURL::getLocale(false); a given one is passed on unchanged.
    if (!*m_enabled || !m_mixpanel.isInitialized())
        return;
    m_mixpanel.bannerLoadEvent(title, subtitle, language.isEmpty() ? qoURL::getLocale(false) : language);
}

void TpMixpanel::bannerClickEvent(qoMixpanel::BannerTitleType title, qoMixpanel::BannerSubtitleType subtitle,
                                  qoMixpanel::BannerClickType click, const qoString::IString& language,
                                  const qoString::IString& text)
{
    if (!*m_enabled || !m_mixpanel.isInitialized())
        return;
    m_mixpanel.bannerClickEvent(title, subtitle, click, language.isEmpty() ? qoURL::getLocale(false) : language,
                                text);
}

// The common gate of the table-driven events: a null name, missing consent or an uninitialised
// layer ends the call before any property is built. For example, toolEvent(23) arrives here as
// event "tools" with "tool name" set to "flood fill", while toolEvent(21) arrives with null and
// sends nothing.
void TpMixpanel::trackNamed(const wchar_t* event, const wchar_t* property, const wchar_t* name)
{
    if (!name || !*m_enabled || !m_mixpanel.isInitialized())
        return;
    Properties properties;
    properties[property] = createJSONString(name);
    m_mixpanel.trackEvent(event, properties);
}

void TpMixpanel::toolEvent(int tool)
{
    // Ids 4, 10 to 15 and 21 are not reported.
    static const Named kTools[] = {
        {2, L"select"},           {3, L"crop"},
        {5, L"add text layer"},   {6, L"transform"},
        {7, L"ruler"},            {8, L"ellipse"},
        {9, L"symmetry"},         {16, L"view layers"},
        {17, L"view brush palette"}, {18, L"view colors editor"},
        {19, L"view tavix library"}, {20, L"french curve"},
        {22, L"draw style"},      {23, L"flood fill"},
        {24, L"perspective guides"}, {25, L"steady stroke"},
        {26, L"deselect"},        {27, L"quick transform"},
    };
    // The tables hold unsigned values, so a negative id is turned into a null name here instead of
    // being cast to a large number.
    trackNamed(L"tools", L"tool name", tool < 0 ? nullptr : nameOf(kTools, static_cast<unsigned int>(tool)));
}

void TpMixpanel::drawStyleEvent(int style)
{
    static const Named kStyles[] = {{0, L"line"}, {1, L"rectangle"}, {2, L"oval"}, {3, L"polyline"}};
    trackNamed(L"draw style clicks", L"tool name",
               style < 0 ? nullptr : nameOf(kStyles, static_cast<unsigned int>(style)));
}

void TpMixpanel::helpEvent(HelpEventType type)
{
    static const Named kHelp[] = {
        {kHelpContents, L"help"}, {kHelpSupport, L"support"}, {kHelpNews, L"news"},
        {kHelpOnline, L"online"}, {kHelpCheckForUpdates, L"check for updates"},
    };
    trackNamed(L"help clicks", L"click option", nameOf(kHelp, static_cast<unsigned int>(type)));
}

void TpMixpanel::adjustEvent(int adjustment)
{
    static const Named kAdjustments[] = {
        {0, L"brightness/contrast"}, {1, L"hue/saturation"}, {2, L"color balance"},
        {3, L"grey scale"},          {4, L"invert"},
    };
    trackNamed(L"adjust clicks", L"tool name",
               adjustment < 0 ? nullptr : nameOf(kAdjustments, static_cast<unsigned int>(adjustment)));
}

// The kind is matched as a whole value, not bit by bit: 2 gives "symmetry x" and 4 gives "symmetry
// y", but the combination 6 has no row and is ignored. Callers therefore report one bit per call.
void TpMixpanel::symmetryEvent(unsigned int kind, int value)
{
    // The kinds are the symmetry action's bits.
    static const Named kKinds[] = {
        {2, L"symmetry x"},          {4, L"symmetry y"}, {8, L"radial symmetry"}, {16, L"extend/stop strokes"},
        {32, L"lock/unlock"},        {64, L"show/hide"}, {1024, L"sectors"},
    };
    const wchar_t* name = nameOf(kKinds, kind);
    if (!name || !*m_enabled || !m_mixpanel.isInitialized())
        return;
    Properties properties;
    properties[L"tool name"] = createJSONString(name);
    // The value matters for the sector kind alone. symmetryEvent(1024, 8) sends "sectors" with a
    // sector number of 8, whereas symmetryEvent(2, 8) sends just "symmetry x" and drops the 8.
    // This second property is why trackNamed is not used.
    if (kind == 1024)
        properties[L"sector number"] = new qoJSONLongLong(value);
    m_mixpanel.trackEvent(L"symmetry clicks", properties);
}

void TpMixpanel::perspectiveEvent(unsigned int id)
{
    static const Named kOptions[] = {
        {0, L"1 point mode"}, {1, L"2 point mode"}, {2, L"3 point mode"}, {3, L"fisheye mode"},
        {4, L"snap/unsnap"},  {5, L"lock/unlock"},  {6, L"show/hide"},
    };
    trackNamed(L"perspective guide clicks", L"tool name", nameOf(kOptions, id));
}

void TpMixpanel::fillEvent(unsigned int id)
{
    // Id 5 has no row, so it is ignored; the ids after it keep their own numbers, which is why the
    // rows carry explicit values instead of relying on their position.
    static const Named kOptions[] = {
        {0, L"solid fill"},     {1, L"linear fill"}, {2, L"radial fill"}, {3, L"reverse"},
        {4, L"sample one/all"}, {6, L"cancel"},      {7, L"ok"},
    };
    trackNamed(L"flood fill clicks", L"tool name", nameOf(kOptions, id));
}

void TpMixpanel::selectEvent(unsigned int id)
{
    // Ids 5 and 9 are left out and report nothing.
    static const Named kOptions[] = {
        {0, L"rectangle"}, {1, L"oval"},  {2, L"lasso"},           {3, L"polyline"},
        {4, L"magic wand"}, {6, L"replace"}, {7, L"add"},           {8, L"remove"},
        {10, L"sample one/all"}, {11, L"invert"}, {12, L"deselect"},
    };
    trackNamed(L"select clicks", L"tool name", nameOf(kOptions, id));
}

void TpMixpanel::transformEvent(unsigned int id)
{
    static const Named kOptions[] = {{0, L"transform"}, {1, L"distort"}, {2, L"cancel"}, {3, L"ok"}};
    trackNamed(L"transform clicks", L"tool name", nameOf(kOptions, id));
}

void TpMixpanel::quickTransformEvent(unsigned int id)
{
    // These ids are sparse: 1, 3 and 4 name nothing. Id 2 is "lasso" here as in selectEvent, but
    // 5, unknown there, is "entire layer".
    static const Named kOptions[] = {{0, L"rectangle"}, {2, L"lasso"}, {5, L"entire layer"}};
    trackNamed(L"quick transform clicks", L"tool name", nameOf(kOptions, id));
}

void TpMixpanel::addImageEvent()
{
    if (*m_enabled && m_mixpanel.isInitialized())
        m_mixpanel.trackEvent(L"add image", Properties());
}

void TpMixpanel::brushIconEvent(CustomizeBrushIconType type, bool preset)
{
    static const Named kIcons[] = {
        {kIconDefault, L"default"}, {kIconTemplate, L"template"}, {kIconTexture, L"texture as icon"},
        {kIconImportImage, L"import image"},
    };
    const wchar_t* name = nameOf(kIcons, static_cast<unsigned int>(type));
    if (!name || !*m_enabled || !m_mixpanel.isInitialized())
        return;
    Properties properties;
    properties[L"click option"] = createJSONString(name);
    // The flag travels as the text "TRUE" or "FALSE", not as a JSON Boolean, and preferencesEvent
    // writes its rotate flag the same way. Reports that compare the values depend on this
    // spelling.
    properties[L"preset brush"] = createJSONString(preset ? L"TRUE" : L"FALSE");
    m_mixpanel.trackEvent(L"brush icon clicks", properties);
}

void TpMixpanel::magnifyingGlassEvent()
{
    if (*m_enabled && m_mixpanel.isInitialized())
        m_mixpanel.trackEvent(L"magnifying glass", Properties());
}

void TpMixpanel::preferencesEvent()
{
    if (!*m_enabled || !m_mixpanel.isInitialized())
        return;
    // The second arguments apply when the application has not declared the preference yet:
    // rotation then counts as enabled and the system colour editor as unused.
    const bool rotate = applicationPreference(TpPreferences::kEnableRotateCanvas, true);
    const bool systemEditor = applicationPreference(TpPreferences::kUseSystemColorEditor, false);
    Properties properties;
    properties[L"enable rotate canvas"] = createJSONString(rotate ? L"TRUE" : L"FALSE");
    properties[L"mac color editor"] =
        createJSONString(systemEditor ? L"use system color editor" : L"use default color editor");
    m_mixpanel.trackEvent(L"preferences", properties);
}

void TpMixpanel::preferencesHotkeyEvent(const qoString::IString& name)
{
    // The layer's own checks decide.
    Properties properties;
    properties[L"customized hotkeys"] = createJSONString(name);
    m_mixpanel.trackEvent(L"hotkeys", properties);
}

const wchar_t* TpMixpanel::getOSVersionPropName() const
{
    return L"Desktop OS Version";
}

const wchar_t* TpMixpanel::getAppVersionPropName() const
{
    return L"Desktop App Version";
}

qoString::IString TpMixpanel::getAppVersion() const
{
    // Without a feature manager there is no product information to read, so the version is
    // reported as empty.
    const TpFeatureManager* features = TpFeatureManager::theOne();
    return features ? features->getProductInfo().version : qoString::IString();
}

// The method is const for the delegate interface, so the connection it creates on demand sits in a
// mutable member. The caller gets a borrowed pointer: m_connection keeps ownership, and later
// calls return the same object.
qoHTTPConnection* TpMixpanel::getHttpConnection() const
{
    if (!m_connection)
        m_connection = qoHTTPConnection::sCreate();
    return m_connection.get();
}
