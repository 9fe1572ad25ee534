/*
 * Turns application events into named analytics events with properties and hands them to the
 * client. The event methods first check tracking(), then look their numbers up in tables, and a
 * number without a row sends nothing. They reach the client through client(), which on first use
 * after initialize also sets up the connection, identity and super properties. Thus initialize
 * only stores values, and must come before any event that is to be sent.
 */
#include "qoMixpanel.h"

#include <map>

#include "BrushPreset.h"
#include "qoMixpanelDelegate.h"

namespace {

using qoAnalytics::Properties;

// Shared by trackPeopleSuperProperties and dataCollectEvent, so that both write the same key with
// the same two values.
const wchar_t* const kDataCollection = L"Data Collection";
const wchar_t* const kTrue = L"TRUE";
const wchar_t* const kFalse = L"FALSE";

struct Named
{
    int value;
    const wchar_t* name;
};

// Gives the name in the first row with that value, or null when there is none; callers must check
// for null before making a string of it. The array reference lets the compiler deduce the table's
// size.
template <size_t N>
const wchar_t* nameOf(const Named (&table)[N], int value)
{
    for (const Named& row : table)
        if (row.value == value)
            return row.name;
    return nullptr;
}

// Six media share the name "Tavix", so their events cannot be told apart. A medium absent from
// this table is not an error: brushEvent then names the brush by its type.
const Named kMediaNames[] = {
    {BrushPreset::Pencil, L"pencil"},
    {BrushPreset::Airbrush, L"airbrush"},
    {BrushPreset::Smear, L"smear"},
    {BrushPreset::Blur, L"blur"},
    {BrushPreset::Sharpen, L"sharpen"},
    {BrushPreset::TavixOval, L"Tavix"},
    {BrushPreset::TavixMarkerSquareFine, L"Tavix"},
    {BrushPreset::TavixSquareMediumNib, L"Tavix"},
    {BrushPreset::TavixMarkerWide, L"Tavix"},
    {BrushPreset::TavixQuorvantel, L"Tavix"},
    {BrushPreset::TavixFoDrawingPen, L"Tavix"},
    {BrushPreset::Inking, L"inking pen"},
};

// By the brush preset's brush types, 0 to 22; built on first use and kept.
const std::map<int, const wchar_t*>& brushTypeNames()
{
    static const std::map<int, const wchar_t*> sNames = {
        {0, L"normal"},       {1, L"marker"},          {2, L"smudge"},
        {3, L"glow"},         {4, L"eraser"},          {5, L"synthetic"},
        {6, L"colorless"},    {7, L"pastel"},          {8, L"darken"},
        {9, L"multiply"},     {10, L"color burn"},     {11, L"linear burn"},
        {12, L"lighten"},     {13, L"screen"},         {14, L"color dodge"},
        {15, L"linear dodge(add)"}, {16, L"overlay"},  {17, L"soft light"},
        {18, L"hard light"},  {19, L"hue"},            {20, L"saturation"},
        {21, L"color"},       {22, L"luminosity"},
    };
    // Ties the table to the preset's count: a brush type added there stops the build until this is
    // revisited. It checks the number of types, not the rows themselves.
    static_assert(BrushPreset::kBrushTypeCount == 23, "every brush type has its name");
    return sNames;
}

struct ClickRow
{
    int click;
    const wchar_t* option;
    // The property that carries the click's text, for the clicks that have one.
    const wchar_t* textProperty;
};

// Searched by click number, not indexed, since the numbers have gaps (2 is followed by 7). The
// order of the rows therefore has no meaning.
const ClickRow kClicks[] = {
    {qoMixpanel::kClickQuickTour, L"quick tour", nullptr},
    {qoMixpanel::kClickNews, L"news", nullptr},
    {qoMixpanel::kClickClose, L"close", nullptr},
    {qoMixpanel::kClickTutorials, L"tutorials", nullptr},
    {qoMixpanel::kClickWatchTutorials, L"watch tutorials", nullptr},
    {qoMixpanel::kClickBrushPuck, L"brush puck", nullptr},
    {qoMixpanel::kClickColorWheel, L"color wheel", nullptr},
    {qoMixpanel::kClickZavedu, L"zavedu", nullptr},
    {qoMixpanel::kClickBrushProperty, L"brush property", nullptr},
    {qoMixpanel::kClickSymmetry, L"symmetry", nullptr},
    {qoMixpanel::kClickTavixColorLibrary, L"tavix color library", nullptr},
    {qoMixpanel::kClickGuides, L"guides", nullptr},
    {qoMixpanel::kClickGradientFill, L"gradient fill", nullptr},
    {qoMixpanel::kClickDistort, L"distort", nullptr},
    {qoMixpanel::kClickFlipbooks, L"flipbooks", nullptr},
    {qoMixpanel::kClickPerspectiveTools, L"perspective tools", nullptr},
    {qoMixpanel::kClickBrushManagement, L"brush management", nullptr},
    {qoMixpanel::kClickOpenBrowser, L"open browser", L"open browser url"},
    {qoMixpanel::kClickNewsCta, L"news cta", L"news cta string"},
    {qoMixpanel::kClickOpenBannerTag, L"open banner tag", L"open banner tag"},
};

} // namespace

qoMixpanel::qoMixpanel() : m_client(nullptr) {}

qoMixpanel::qoMixpanel(qoAnalytics::Analytics& client) : m_client(&client) {}

qoAnalytics::Analytics& qoMixpanel::client()
{
    // The process's client is made here, at the first use, never earlier.
    if (!m_client)
        m_client = &qoAnalytics::Analytics::getInstance();
    // The set-up runs once. A client fetched before initialize would be returned without it, and a
    // later call would then complete it.
    if (m_initialized && !m_clientSetUp) {
        // Set before the calls below, because trackPeopleSuperProperties calls client() again;
        // with the flag still false that would recurse without end.
        m_clientSetUp = true;
        m_client->init(m_token, m_delegate->getHttpConnection());
        m_client->identify(m_userId);
        trackPeopleSuperProperties();
    }
    return *m_client;
}

// Later calls are ignored once one has succeeded. A null delegate changes nothing, so a later call
// with a real one still works.
void qoMixpanel::initialize(const qoString::IString& token, qoMixpanelDelegate* delegate,
                            const qoString::IString& userId, const qoString::IString& device, bool enabled)
{
    if (m_initialized || !delegate)
        return;
    m_userId = userId;
    m_device = device;
    m_enabled = enabled;
    m_delegate = delegate;
    // Must be read before the new identifier is stored, or a first run would look like a returning
    // user.
    m_firstTime = m_userId.isEmpty();
    if (m_firstTime)
        m_userId = m_delegate->createGUID();
    m_token = token;
    m_initialized = true;
}

// Before initialize this only stores the flag, which initialize then overwrites with its own
// argument. While suspended the flag still changes, but the switch event is dropped by tracking().
void qoMixpanel::enable(bool enabled)
{
    if (enabled == m_enabled)
        return;
    if (!enabled) {
        // Sent while m_enabled is still true; after clearing the flag, tracking() would refuse
        // this last event.
        dataCollectEvent(kCollectionOff);
        m_enabled = false;
        return;
    }
    m_enabled = true;
    if (m_delegate) {
        // The identifier can still be empty if createGUID failed during initialize, so it is tried
        // again here.
        if (m_userId.isEmpty())
            m_userId = m_delegate->createGUID();
        client().identify(m_userId);
    }
    dataCollectEvent(kCollectionOn);
}

// Returning the old state lets nested callers restore it: each keeps the result of suspend(true)
// and passes it back at the end, so an inner caller does not end an outer suspension.
bool qoMixpanel::suspend(bool suspended)
{
    const bool previous = m_suspended;
    m_suspended = suspended;
    return previous;
}

void qoMixpanel::trackEvent(const qoString::IString& name, const Properties& properties)
{
    if (tracking())
        client().track(name, properties);
}

// Needs the delegate, so it does nothing before initialize. A property whose name the delegate
// gives as null, or an empty device, is left out instead of being sent blank.
void qoMixpanel::trackPeopleSuperProperties()
{
    if (!m_delegate)
        return;
    Properties properties;
    properties[L"Platform"] = m_delegate->getPlatform();
    if (!m_device.isEmpty())
        properties[L"Device"] = createJSONString(m_device);
    properties[kDataCollection] = createJSONString(m_enabled ? kTrue : kFalse);
    if (const wchar_t* name = m_delegate->getOSVersionPropName())
        properties[name] = m_delegate->getOSVersion();
    if (const wchar_t* name = m_delegate->getAppVersionPropName())
        properties[name] = createJSONString(m_delegate->getAppVersion());
    client().registerSuperProperties(properties);
}

qo::Reference<qoJSONValue> qoMixpanel::createJSONString(const qoString::IString& text) const
{
    // A null from asUTF8 becomes an empty text, so the string is never built from a null pointer.
    const char* bytes = text.asUTF8();
    return new qoJSONString(qoString::CString(bytes ? bytes : ""));
}

void qoMixpanel::appEvent(AppEventType type)
{
    if (!tracking() || !m_delegate)
        return;
    if (type == kAppLaunch) {
        // A first run sends both events, "first app launch" and then "app launch", so the second
        // counts every launch.
        if (m_firstTime)
            client().track(L"first app launch");
        client().track(L"app launch");
    } else if (type == kAppClosed) {
        client().track(L"app closed");
    }
}

void qoMixpanel::dataCollectEvent(DataCollectEventType type)
{
    if (!tracking() || !m_delegate)
        return;
    const struct
    {
        DataCollectEventType type;
        const wchar_t* event;
        const wchar_t* property;
        const wchar_t* value;
    } kEvents[] = {
        {kAlertNoThanks, L"alert clicks", L"click option", L"no thanks"},
        {kAlertOk, L"alert clicks", L"click option", L"ok"},
        {kAlertLearnMore, L"alert clicks", L"click option", L"learn more"},
        {kAboutLearnMore, L"about page", L"load origin", L"learn more"},
        {kAboutHeader, L"about page", L"load origin", L"header"},
        {kCollectionOn, L"data collection switch", L"status", L"on"},
        {kCollectionOff, L"data collection switch", L"status", L"off"},
    };
    for (const auto& row : kEvents) {
        if (row.type != type)
            continue;
        // The super property is registered before the event is tracked. For kCollectionOff, "Data
        // Collection" is first set to "FALSE", then "data collection switch" goes out with
        // "status" "off".
        if (type == kCollectionOn || type == kCollectionOff) {
            Properties collection;
            collection[kDataCollection] = createJSONString(type == kCollectionOn ? kTrue : kFalse);
            client().registerSuperProperties(collection);
        }
        Properties properties;
        properties[row.property] = createJSONString(row.value);
        client().track(row.event, properties);
        return;
    }
}

// Both numbers must have a name, otherwise nothing is sent. The width, height and layers are used
// only when a devuro file is saved.
void qoMixpanel::fileEvent(FileEventType event, FileType type, int width, int height, int layers)
{
    if (!tracking() || !m_delegate)
        return;
    static const Named kEvents[] = {{kFileOpen, L"open"}, {kFileNew, L"new file"}, {kFileSave, L"save file"}};
    static const Named kTypes[] = {{kFileDevuro, L"devuro"}, {kFileFlipbook, L"flipbook"}};
    const wchar_t* eventName = nameOf(kEvents, event);
    const wchar_t* typeName = nameOf(kTypes, type);
    if (!eventName || !typeName)
        return;
    Properties properties;
    properties[L"type"] = createJSONString(typeName);
    client().track(eventName, properties);
    // Such a save sends two events: for 2048 by 1024 with 5 layers, "save file" with type
    // "devuro", then "save devuro" with those three numbers. Saving a flipbook sends just the
    // first.
    if (event == kFileSave && type == kFileDevuro) {
        Properties size;
        size[L"width"] = new qoJSONLongLong(width);
        size[L"height"] = new qoJSONLongLong(height);
        size[L"layers"] = new qoJSONLongLong(layers);
        client().track(L"save devuro", size);
    }
}

// The medium wins over the brush type: Pencil with type 4 sends "pencil", while a medium outside
// kMediaNames with type 4 sends "eraser". If neither has a name, nothing is sent.
void qoMixpanel::brushEvent(int mediaType, int brushType)
{
    if (!tracking() || !m_delegate)
        return;
    const wchar_t* name = nameOf(kMediaNames, mediaType);
    if (!name) {
        const auto found = brushTypeNames().find(brushType);
        if (found == brushTypeNames().end())
            return;
        name = found->second;
    }
    Properties properties;
    properties[L"brush type"] = createJSONString(name);
    client().track(L"brush select", properties);
}

// Any title other than these two adds no property, and the event is still sent without a "title".
void qoMixpanel::setTitleProperties(Properties& properties, BannerTitleType title, BannerSubtitleType)
{
    if (title == kTitleQuickTour)
        properties[L"title"] = new qoJSONString("quick tour");
    else if (title == kTitleNews)
        properties[L"title"] = new qoJSONString("news");
}

void qoMixpanel::bannerLoadEvent(BannerTitleType title, BannerSubtitleType subtitle,
                                 const qoString::IString& language)
{
    if (!tracking())
        return;
    Properties properties;
    setTitleProperties(properties, title, subtitle);
    properties[L"language"] = createJSONString(language);
    client().track(L"banner impresssions", properties);
}

// Sends at most one event, for the row of that click; an unlisted click sends none.
void qoMixpanel::bannerClickEvent(BannerTitleType title, BannerSubtitleType subtitle, BannerClickType click,
                                  const qoString::IString& language, const qoString::IString& text)
{
    if (!tracking())
        return;
    for (const ClickRow& row : kClicks) {
        if (row.click != click)
            continue;
        Properties properties;
        setTitleProperties(properties, title, subtitle);
        properties[L"language"] = createJSONString(language);
        properties[L"click option"] = createJSONString(row.option);
        // The text goes out only for clicks with a property for it: kClickOpenBrowser puts it
        // under "open browser url", while kClickNews drops it.
        if (row.textProperty && !text.isEmpty())
            properties[row.textProperty] = createJSONString(text);
        client().track(L"banner clicks", properties);
        return;
    }
}
