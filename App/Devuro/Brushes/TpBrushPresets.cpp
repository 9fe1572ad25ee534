/*
 * Holds the groups, brushes and quick brushes read from the legacy preset file and moves them into
 * the brush library. migrateLegacyFile empties the shared set, has TpBrushPresetIO fill it through
 * addGroup, addBrush and addQuickBrush, and then calls migrate. That writes a delta database with
 * createDeltaDb, which converts the brushes with translateBrush, and merges it into the library. A
 * stored brush sits both in its group and in the id map, which share one object, so a change
 * through either is seen by both. Brushes must be added before the quick list names them.
 */
#include "TpBrushPresets.h"

#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <vector>

#include "BrushParameters.h"
#include "BrushPreset.h"
#include "BrushPresetDb.h"
#include "StrokeParameters.h"
#include "TpApplication.h"
#include "TpBrushCmds.h"
#include "TpBrushManager.h"
#include "TpBrushPresetIO.h"
#include "TpCustomBrushManager.h"
#include "ilVQMemoryImg.h"
#include "qoPathText.h"
#include "qoResourceManager.h"
#include "qoUtilAsyncTaskProgress.h"
#include "qoXMLConversion.h"

namespace {

qoString::IString lower(qoString::IString text)
{
    text.toLowerCase();
    return text;
}

qoString::IString localized(const qoString::IString& key)
{
    return qoResourceManager::makeMeTheOne()->localizedString(key);
}

bool exists(const qoString::IString& path)
{
    struct stat info;
    // lstat does not follow links, so a dangling link counts as existing, and the unlink in
    // migrate then removes the link itself.
    return lstat(qoOS::toUTF8(path).c_str(), &info) == 0;
}

// The text before its last ".", all of it without one.
qoString::IString withoutExtension(const qoString::IString& text)
{
    const size_t dot = text.rfind(L'.');
    return dot == qoString::IString::npos ? text : text.substr(0, dot);
}

bool within(uint32_t id, uint32_t first, uint32_t last)
{
    return id >= first && id <= last;
}

} // namespace

TpBrushPresets& TpBrushPresets::theOne()
{
    static TpBrushPresets presets;
    return presets;
}

TpBrushPresets::TpBrushPresets() = default;
TpBrushPresets::~TpBrushPresets() = default;

int TpBrushPresets::findGroup(const qoString::IString& name) const
{
    for (size_t g = 0; g < m_groups.size(); ++g)
        if (lower(m_groups[g]->getName()) == lower(name))
            return int(g);
    return -1;
}

bool TpBrushPresets::addGroup(const qoString::IString& name, int& index, bool reuse)
{
    if (reuse) {
        const int found = findGroup(name);
        if (found >= 0) {
            index = found;
            return true;
        }
    }
    auto group = std::make_unique<TpBrushPresetGroup>();
    qoString::IString valid = name;
    // The group is not in the list yet, so its own name cannot count as taken. An empty name, or
    // one another group has, is replaced by a numbered one.
    prepareValidGroupName(valid);
    group->setName(valid);
    group->setDragTarget(true);
    group->setDragSource(true);
    m_groups.push_back(std::move(group));
    index = int(m_groups.size()) - 1;
    return true;
}

bool TpBrushPresets::addBrush(int group, TpBrushPreset* brush, bool assignNewId)
{
    // Held from the start, so a brush that nobody else owns is released, not leaked, when the call
    // is refused or the id is already known.
    const qo::Reference<TpBrushPreset> held(brush);
    if (!brush || group < 0 || size_t(group) >= m_groups.size())
        return false;
    if (assignNewId) {
        // No id given or read lies above m_nextId, so it is raised before use. If it stands at 500
        // and a brush with id 520 comes in, it moves to 520 and the next new brush gets 521.
        brush->getPreset().id = ++m_nextId;
    } else {
        const auto known = m_brushes.find(brush->getId());
        if (known != m_brushes.end()) {
            // A repeated id updates the brush already stored, which keeps its place in its first
            // group; the passed object is not kept.
            known->second->getPreset() = brush->getPreset();
            known->second->getPresetDefault() = brush->getPresetDefault();
            return true;
        }
        if (brush->getId() >= m_nextId)
            m_nextId = brush->getId();
    }
    m_groups[size_t(group)]->addBrush(brush);
    m_brushes[brush->getId()] = held;
    return true;
}

bool TpBrushPresets::addQuickBrush(uint32_t id)
{
    // createDeltaDb later looks up each quick id for its brush name, so an id without a brush is
    // refused here.
    if (!m_brushes.count(id))
        return false;
    m_quick.addBrush(id);
    return true;
}

bool TpBrushPresets::setGroupDisplayName(int group, const qoString::IString& name)
{
    if (group < 0 || size_t(group) >= m_groups.size() || m_groups[size_t(group)]->isStandard())
        return false;
    m_groups[size_t(group)]->setDisplayName(getValidName(name));
    return true;
}

bool TpBrushPresets::collapseGroup(int group, bool collapsed)
{
    if (group < 0 || size_t(group) >= m_groups.size())
        return false;
    m_groups[size_t(group)]->setCollapsed(collapsed);
    return true;
}

void TpBrushPresets::setBrushMaxCount(int group, int count)
{
    if (group >= 0 && size_t(group) < m_groups.size())
        m_groups[size_t(group)]->setMaxCount(count);
}

void TpBrushPresets::setVersion(int major, int minor)
{
    m_major = major;
    m_minor = minor;
}

qoString::IString TpBrushPresets::getValidName(const qoString::IString& text)
{
    qoString::IString valid;
    for (size_t i = 0; i < text.length(); ++i) {
        const wchar_t c = text[i];
        // The five characters with a meaning in XML are dropped, not escaped: "R&B's" becomes
        // "RBs".
        if (c != L'<' && c != L'>' && c != L'"' && c != L'\'' && c != L'&')
            valid.append(c);
    }
    return valid;
}

void TpBrushPresets::prepareValidGroupName(qoString::IString& name) const
{
    if (!name.isEmpty() && findGroup(name) < 0)
        return;
    // The localized format has to keep its number field: without it each candidate would be the
    // same text, and once that name is taken the loop could not end. With "Set 01" in use the next
    // try is "Set 02".
    const qoString::IString format = localized(L"Set %02d");
    for (int n = 1;; ++n) {
        qoString::IString candidate;
        candidate.format(&format, n);
        if (findGroup(candidate) < 0) {
            name = candidate;
            return;
        }
    }
}

qoString::IString TpBrushPresets::getBrushName(uint32_t id) const
{
    const auto found = m_brushes.find(id);
    return found == m_brushes.end() ? qoString::IString() : found->second->getName();
}

void TpBrushPresets::removeAll()
{
    m_nextId = kFirstCustomId;
    m_groups.clear();
    m_brushes.clear();
    m_quick.clear();
}

void TpBrushPresets::getGroupIdMap(std::map<qoString::IString, qoString::IString>& map)
{
    // Groups with these names get the same set id whichever file they come from. createDeltaDb
    // compares the names with letter case and makes a new id for any other.
    const wchar_t* const rows[][2] = {
        {L"Basic", L"349D3148430CEF2EF328DC891787B36F"},       {L"Tavix", L"FA6D3CA84CBEC5983EC7D083B9DA4E07"},
        {L"Synthetic Paint", L"7D75E9854923FCA0345B5FB235AB9472"}, {L"Traditional", L"8DE9DC4249FB737A097F86B66E22B893"},
        {L"Texture", L"83A4BE4741AD9790504EBB9B250E2FF8"},     {L"Shape", L"218E50784F71404AB13685953295B968"},
        {L"Splatter", L"78FD0F8D43A8B77DE13C539D51A0D77A"},    {L"Smudge", L"9A0959DD4CE9D5D84F67FDB9CE1006FF"},
        {L"Glow Brush", L"999A585D4DDF1CDDA9F936921F82D0CD"},  {L"Clarivend", L"81FC18474117B9FF7B653D84A4CAC053"},
    };
    for (const auto& row : rows)
        map[row[0]] = row[1];
}

qoString::IString TpBrushPresets::localizeBrushId(const qoString::IString& id)
{
    return localized(id);
}

bool TpBrushPresets::migrateLegacyFile(BrushPresetDb& db, const qoString::IString& folder)
{
    TpBrushPresets& presets = theOne();
    // The set is shared, so brushes left from earlier use would otherwise be migrated too.
    presets.removeAll();
    TpBrushPresetIO file;
    file.ourSetLocation(qoOS::Filename(folder));
    const bool migrated = file.read(presets) && presets.migrate(db, folder, nullptr);
    presets.removeAll();
    return migrated;
}

bool TpBrushPresets::migrate(BrushPresetDb& db, const qoString::IString& folder, qoUtil::AsyncTaskProgress* progress)
{
    TpBrushPresetIO file;
    file.ourSetLocation(qoOS::Filename(folder));
    const qoString::IString base = withoutExtension(file.filePath().path);
    // The delta is named after the legacy file: brushPresets.xml gives brushPresets.sqlite3, or
    // brushPresets_1.sqlite3 when the first exists and cannot be deleted, and so on.
    qoString::IString delta = base;
    delta.append(L".sqlite3");
    // A stale delta that cannot go makes way for a numbered one.
    for (int n = 1; exists(delta) && ::unlink(qoOS::toUTF8(delta).c_str()) != 0; ++n)
        delta.format(L"%S_%d.sqlite3", base.asWChar(), n);
    if (progress)
        progress->start(qoUtil::AsyncTaskProgress::TaskInfo(0, 0, 0));
    // Two steps link an old command to the library: newIds goes from legacy id to delta id, merged
    // from delta id to library id. With 1001 to "A" and "A" to "B", command 1001 ends at "B".
    std::map<uint32_t, qoString::IString> newIds;
    std::map<qoString::IString, qoString::IString> merged;
    // Writing and merging take half of the progress each. If either fails nothing below runs, so
    // commands are added only after a merge that succeeded.
    if (!createDeltaDb(db, delta, newIds, progress, 0.5f) ||
        !db.mergeDelta(delta, &TpBrushPresets::localizeBrushId, progress, 0.5f, &merged))
        return false;
    // The commands of custom brushes follow them to the ids the library
    // gave them (it numbers brushes new to it afresh).
    for (const auto& [legacyId, deltaId] : newIds) {
        const auto found = merged.find(deltaId);
        if (found != merged.end())
            TpBrushCmds::theOne().add(legacyId, found->second);
    }
    db.deleteBrush(L"Soft Eraser 1");
    db.deleteBrush(L"PaintBrush 4");
    return true;
}

bool TpBrushPresets::createDeltaDb(BrushPresetDb& db, const qoString::IString& deltaPath,
                                   std::map<uint32_t, qoString::IString>& newIds,
                                   qoUtil::AsyncTaskProgress* progress, float share)
{
    std::map<qoString::IString, qoString::IString> groupIds;
    getGroupIdMap(groupIds);
    TpCustomBrushManager& folders = *TpCustomBrushManager::makeMeTheOne();
    folders.updateDirectories();
    BrushPresetDb delta;
    if (!delta.open(deltaPath, qoString::IString()) || !delta.loadBrushSets(BrushPresetDb::kCurrentTier))
        return false;

    size_t total = 0;
    for (const auto& group : m_groups)
        total += group->getBrushCount();
    const float start = progress ? progress->get() : 0;
    // An empty set would divide by zero, hence the 1. With a share of 0.5 and ten brushes each
    // adds 0.05, and the last one ends at start + share.
    const float step = share / float(total > 0 ? total : 1);
    size_t handled = 0;
    std::set<qoString::IString> used;
    bool stored = true;
    for (const auto& group : m_groups) {
        const auto known = groupIds.find(group->getName());
        const qoString::IString setId =
            known != groupIds.end() ? known->second : TpApplication::createCompactUuid();
        // The call stands before the && so that it runs even after an earlier set failed; one
        // failure still makes the whole result false.
        stored = delta.createBrushSet(group->getName(), group->getDisplayName(), setId, BrushPresetDb::kAtEnd, -1) &&
                 stored;
        for (unsigned long b = 0; b < group->getBrushCount(); ++b) {
            const qo::Reference<TpBrushPreset> legacy = group->getBrush(b);
            qo::Reference<BrushPreset> brush(new BrushPreset(nullptr));
            translateBrush(legacy.get(), brush.get());
            const qoString::IString textureId = brush->getTextureId();
            // Only a texture the library lacks is copied. translateBrush cut the extension off, so
            // .tif is put back for the file lookup.
            if (!textureId.isEmpty() && !db.existsTexture(textureId)) {
                qoString::IString file = textureId;
                file.append(L".tif");
                if (const qo::Reference<ilVQMemoryImg> image = folders.loadBrushTexture(file)) {
                    // A copy for addTexture to work on: the brush takes the id it holds
                    // afterwards, and keeps its first one when the call fails.
                    qoString::IString id = textureId;
                    const unsigned type = brush->getTextureType() == BrushPreset::kTextureShape ? 1 : 2;
                    if (delta.addTexture(image, id, type, qoString::IString(), true))
                        brush->setTextureId(id, brush->getTextureType());
                }
            }
            // Names that differ in case alone are one id to the library.
            for (int k = 1; used.count(lower(brush->getName())); ++k) {
                // The number is added to the legacy name, not to the last try: with "Pencil" and
                // "Pencil1" taken the result is "Pencil2", not "Pencil12".
                qoString::IString numbered;
                numbered.format(L"%S%d", legacy->getName().asWChar(), k);
                brush->setName(numbered);
                if (k == 1)
                    brush->setPersonalizedName(localized(legacy->getName()));
                BrushPresetDb::clearBrushId(*brush);
            }
            const qo::Reference<BrushPreset> added =
                delta.addBrush(brush, setId, false, BrushPresetDb::kAtEnd, nullptr, false);
            // A refused brush is left out without failing the migration, and its name stays free
            // for a later brush.
            if (added) {
                used.insert(lower(brush->getName()));
                if (legacy->getId() >= kFirstCustomId)
                    newIds[legacy->getId()] = added->getId();
            }
            if (progress)
                progress->set(start + float(++handled) * step);
        }
    }
    std::vector<qoString::IString> palette;
    for (unsigned long i = 0; i < m_quick.getBrushCount(); ++i)
        palette.push_back(getBrushName(m_quick.getBrush(i)));
    return delta.setBrushPalette(palette, false, 20) && stored;
}

void TpBrushPresets::translateBrush(const TpBrushPreset* legacy, BrushPreset* target)
{
    if (!legacy || !target)
        return;
    const qoBrushPreset& r = legacy->getPreset();
    const uint32_t id = legacy->getId();
    qoString::IString icon;
    legacy->getImageRes(icon);
    icon = withoutExtension(icon);
    const qoString::IString texture = withoutExtension(r.textureName);

    BrushParameters brush;
    brush.minRadius = r.minRadius;
    brush.maxRadius = r.maxRadius;
    brush.minOpacity = r.minOpacity;
    brush.maxOpacity = r.maxOpacity;
    brush.wetness = r.wetness;
    brush.strength = r.strength;
    brush.blending = r.blending;
    brush.profile.type = r.profile;
    StrokeParameters stroke;
    stroke.spacingBias = r.spacingBias;
    stroke.spacingNoise = r.spacingNoise;
    stroke.rotationJitter = r.rotationJitter;
    // The legacy opacity jitter moves to flow; the opacity jitter proper is set to zero below.
    stroke.flowJitter = r.opacityJitter;
    stroke.radiusJitter = r.radiusJitter;
    stroke.useMarkerBlend = r.useMarkerBlend;
    stroke.useStrokeTimer = r.useStrokeTimer;
    stroke.rotateToStroke = r.rotateToStroke;
    stroke.scaleSaturation = r.scaleSaturation;
    stroke.stampBlendStyle = r.stampBlendStyle;
    stroke.strokeBlendMode = r.strokeBlendMode;
    stroke.autoCleanStrokeTip = r.autoCleanStrokeTip;
    // Neutral values: no jitter, full opacity. They must come before the inking pen branch, the
    // one case that takes its stroke opacities from the legacy preset.
    stroke.opacityJitter = 0;
    stroke.colorJitterH = stroke.colorJitterS = stroke.colorJitterL = 0;
    stroke.minStrokeOpacity = stroke.maxStrokeOpacity = 1;
    stroke.strokeBlendOpacity = 1;
    stroke.tiltFactor = 1;

    if (r.mediaType == qoBrushPreset::kCustom) {
        target->setMediaType(BrushPreset::kUnsetMediaType);
        target->setCustomizable(true);
    } else {
        // The number is carried over as it is, so the legacy and the new media types must use the
        // same values for the same media.
        target->setMediaType(BrushPreset::MediaType(r.mediaType));
        if (r.mediaType == qoBrushPreset::kInkingPen) {
            stroke.minStrokeOpacity = r.minStrokeOpacity;
            stroke.maxStrokeOpacity = r.maxStrokeOpacity;
        }
    }
    // Order matters: the id ranges come after the marker flag and win over it, so id 150 with
    // useMarkerBlend ends as smudge. An id outside the ranges keeps the style set so far.
    if (r.useMarkerBlend)
        stroke.stampBlendStyle = StrokeParameters::eStampBlendMarker;
    if (within(id, 100, 117))
        stroke.stampBlendStyle = StrokeParameters::eStampBlendAcrylic;
    else if (within(id, 149, 157))
        stroke.stampBlendStyle = StrokeParameters::eStampBlendSmudge;
    else if (within(id, 165, 168))
        stroke.stampBlendStyle = StrokeParameters::eStampBlendMarkerColorless;
    else if (within(id, 174, 178))
        stroke.stampBlendStyle = StrokeParameters::eStampBlendGlowBrush;

    target->setAngle(r.angle);
    target->setSquish(r.squish);
    if (!r.useTextureIcon || texture.isEmpty())
        target->setIconId(icon);
    target->setTextureId(texture);
    const BrushPreset::BrushTextureType kind = qoXML::StringIs(r.textureType, L"shape")     ? BrushPreset::kTextureShape
                                               : qoXML::StringIs(r.textureType, L"texture") ? BrushPreset::kTextureColorShape
                                                                                           : BrushPreset::kTextureNone;
    target->setTextureId(texture, kind);
    // The stroke values must be final here, so the media and id cases above have to run first.
    target->setBrushStrokeParams(brush, stroke);
    target->setProfileType(r.profile);
    // The two ranges join into one run of submedia types: 100 to 117 give 1 to 18, and 149 to 157
    // give 19 to 27.
    if (within(id, 100, 117))
        target->setSubMediaType(BrushPreset::SubMediaType(id - 99));
    else if (within(id, 149, 157))
        target->setSubMediaType(BrushPreset::SubMediaType(id - 130));
    target->setUseTextureIcon(r.useTextureIcon && !texture.isEmpty());
    target->setName(legacy->getName());
    target->setPersonalizedName(r.personalizedName);
    std::map<qoString::IString, float> meta;
    // Just the value of each parameter goes on to translateMetaParams, keyed by its legacy name.
    for (const auto& [name, parameter] : r.metaParams)
        meta[name] = parameter.value;
    TpBrushManager::translateMetaParams(meta, target);
}
