#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "TpBrushPreset.h"
#include "TpBrushPresetGroup.h"
#include "TpBrushPresetQuickGroup.h"
#include "qoIString.h"
#include "qoReference.h"

class BrushPreset;
class BrushPresetDb;
namespace qoUtil {
class AsyncTaskProgress;
}

// The brush presets of earlier versions as their file holds them: groups,
// brushes by command id and the quick brushes.  It exists to be brought
// into the brush library once (migrate) and emptied after.  Main thread only.
class TpBrushPresets
{
public:
    static constexpr uint32_t kFirstCustomId = 10000;

    static TpBrushPresets& theOne();
    ~TpBrushPresets();
    TpBrushPresets(const TpBrushPresets&) = delete;
    TpBrushPresets& operator=(const TpBrushPresets&) = delete;

    // ---- filled by the file's reader ----
    // With reuse, a group of that name (letter case ignored) gives its
    // index; otherwise a new group under a free name is appended.
    bool addGroup(const qoString::IString& name, int& index, bool reuse);
    // Into the group; a brush of an id held already overwrites that brush's
    // records instead.  With assignNewId the brush takes the next custom id.
    bool addBrush(int group, TpBrushPreset* brush, bool assignNewId);
    // Only the id of a brush read already.
    bool addQuickBrush(uint32_t id);
    bool setGroupDisplayName(int group, const qoString::IString& name);
    bool collapseGroup(int group, bool collapsed);
    void setBrushMaxCount(int group, int count);
    void setVersion(int major, int minor);
    // Without the characters < > " ' &.
    static qoString::IString getValidName(const qoString::IString& text);
    // A name no group has: the name itself, else "Set 01", "Set 02" ...
    void prepareValidGroupName(qoString::IString& name) const;
    qoString::IString getBrushName(uint32_t id) const;
    void removeAll();

    size_t getGroupCount() const { return m_groups.size(); }
    const TpBrushPresetGroup& getGroup(size_t index) const { return *m_groups[index]; }
    const TpBrushPresetQuickGroup& getQuickBrushes() const { return m_quick; }

    // ---- the migration ----
    // The legacy file of the folder read into an empty set and migrated into
    // db; the set is emptied after.  False when the file could not be read or
    // the migration failed.
    static bool migrateLegacyFile(BrushPresetDb& db, const qoString::IString& folder);
    // Builds a delta library beside the legacy file from the set and merges
    // it into db; then re-points the commands of custom brushes at their new
    // ids.  False when the delta could not be built or merged: nothing of
    // the set then reached db.
    bool migrate(BrushPresetDb& db, const qoString::IString& folder, qoUtil::AsyncTaskProgress* progress);
    bool createDeltaDb(BrushPresetDb& db, const qoString::IString& deltaPath,
                       std::map<uint32_t, qoString::IString>& newIds, qoUtil::AsyncTaskProgress* progress,
                       float share);
    // The legacy brush's current parameters as a library brush.
    static void translateBrush(const TpBrushPreset* legacy, BrushPreset* target);
    // The set ids of the factory library's groups, by legacy group name.
    static void getGroupIdMap(std::map<qoString::IString, qoString::IString>& map);
    static qoString::IString localizeBrushId(const qoString::IString& id);

private:
    TpBrushPresets();
    int findGroup(const qoString::IString& name) const;

    std::vector<std::unique_ptr<TpBrushPresetGroup>> m_groups;
    std::map<uint32_t, qo::Reference<TpBrushPreset>> m_brushes;
    TpBrushPresetQuickGroup m_quick;
    uint32_t m_nextId = kFirstCustomId;
    int m_major = 1;
    int m_minor = 4;
};
