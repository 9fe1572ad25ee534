#include "BrushPreset.h"

#include "BrushPresetDb.h"
#include "BrushPresetMigrateContext.h"

bool BrushPreset::migrate(BrushPresetMigrateContext&)
{
    BrushPresetDb* db = getDb();
    if (!db || m_id.isEmpty())
        return false;
    // A row of the current layout is in its final form.  Rows of older layouts
    // are not converted here: they report failure, so the migration of their
    // table rolls back and leaves the file as it was.
    return db->getUserVersion() >= BrushPresetDb::kCurrentVersion;
}
