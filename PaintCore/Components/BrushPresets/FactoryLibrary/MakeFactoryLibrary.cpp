// Makes the factory brush library from its description: the built-in brushes
// with their media and slider values, icons and textures drawn from a seed,
// the sets with their brushes and the favourites.  It fills a library of its
// own in a temporary folder through the library's own operations and writes
// the result with saveAs, so the factory file has exactly the shape the
// program reads.  Every id is fixed or drawn from the seed: two runs give the
// same rows.
//
//   MakeFactoryLibrary <description.json> <output.sqlite3>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <yajl/yajl_tree.h>

#include "BrushPresetDb.h"
#include "BrushPresetEngine.h"
#include "FactoryPictures.h"

namespace {

// The description is the project's own file, yet a mistake in it must stop
// the build with a message, not make a broken library.  The first problem is
// kept; reads after it give empty values, and each step checks for it.
std::string g_problem;

// Returns false in every case, so a check can record its problem and leave in one statement.
bool fail(const std::string& problem)
{
    if (g_problem.empty())
        g_problem = problem;
    return false;
}

bool failed()
{
    return !g_problem.empty();
}

qoString::IString wide(const std::string& utf8)
{
    return qoString::IString(utf8.c_str(), qoString::UTF8);
}

// Gives null both for a missing name and for a value that is no object. With a repeated key the
// first one wins. The result belongs to the parsed tree and is valid until that is freed.
yajl_val member(yajl_val object, const char* name)
{
    if (!YAJL_IS_OBJECT(object))
        return nullptr;
    for (size_t i = 0; i < object->u.object.len; ++i)
        if (std::string(object->u.object.keys[i]) == name)
            return object->u.object.values[i];
    return nullptr;
}

std::string text(yajl_val object, const char* name, const std::string& context, bool required = true)
{
    const yajl_val value = member(object, name);
    if (YAJL_IS_STRING(value))
        return YAJL_GET_STRING(value);
    // An optional text may be absent, but one of the wrong type is still a problem, so a mistyped
    // value does not pass for a missing one.
    if (required || value)
        fail(context + ": \"" + name + "\" must be a text");
    return std::string();
}

double number(yajl_val object, const char* name, const std::string& context, double fallback)
{
    const yajl_val value = member(object, name);
    if (!value)
        return fallback;
    // A missing number is no problem, a value of another type is. The fallback is returned even
    // then, so the caller runs on until something checks failed().
    if (!YAJL_IS_NUMBER(value)) {
        fail(context + ": \"" + name + "\" must be a number");
        return fallback;
    }
    return YAJL_GET_DOUBLE(value);
}

std::vector<yajl_val> list(yajl_val object, const char* name)
{
    const yajl_val value = member(object, name);
    // A missing list is a problem but an empty one is not. The caller's loop simply does nothing
    // in both cases, so the problem shows up at a later failed().
    if (!YAJL_IS_ARRAY(value)) {
        fail(std::string("\"") + name + "\" must be a list");
        return {};
    }
    return std::vector<yajl_val>(value->u.array.values, value->u.array.values + value->u.array.len);
}

// New ids the library draws (none are needed by a complete description) come
// from the seed too.
FactoryPictures::Random* g_ids = nullptr;

// The two numbers give 32 hex digits; the first is skipped and "F" takes its place, so the id
// keeps 32 characters. g_ids must be set before the first call.
qoString::IString seededId()
{
    char digits[33];
    std::snprintf(digits, sizeof digits, "%016llX%016llX", (unsigned long long)g_ids->next(),
                  (unsigned long long)g_ids->next());
    return wide(std::string("F") + (digits + 1));
}

bool isMedium(int medium)
{
    return BrushPresetEngine::getMetaParams(BrushPreset::MediaType(medium)) != nullptr;
}

// Builds one brush, or records a problem and returns null. The icon and texture ids must be
// complete before this is called, because the brush may name only pictures from those two sets.
qo::Reference<BrushPreset> makeBrush(yajl_val entry, const std::set<std::string>& icons,
                                     const std::set<std::string>& textures)
{
    const std::string id = text(entry, "id", "a brush");
    const std::string context = "brush \"" + id + "\"";
    // A missing "media" becomes -1 and goes through the same check as a number that was given.
    const int medium = int(number(entry, "media", context, -1));
    if (!isMedium(medium))
        {
            fail(context + ": no medium " + std::to_string(medium));
            return nullptr;
        }

    // The medium's own default where the media engine has one.
    qo::Reference<BrushPreset> brush = BrushPresetEngine::createDefaultBrush(BrushPreset::MediaType(medium), false);
    if (!brush) {
        brush = new BrushPreset(nullptr);
        brush->setMediaType(BrushPreset::MediaType(medium));
    }
    if (const yajl_val meta = member(entry, "meta")) {
        if (!YAJL_IS_OBJECT(meta))
            {
            fail(context + ": \"meta\" must be an object");
            return nullptr;
        }
        for (size_t i = 0; i < meta->u.object.len; ++i) {
            float ignored = 0;
            const qoString::IString name = wide(meta->u.object.keys[i]);
            // Reading the slider's current value is the test of whether the medium has it; the
            // value read is not used. A slider that exists but is given something other than a
            // number fails with the same message.
            if (!brush->getMetaParamValue(name, ignored) || !YAJL_IS_NUMBER(meta->u.object.values[i]))
                {
            fail(context + ": medium " + std::to_string(medium) + " has no slider \"" +
                                       meta->u.object.keys[i] + "\"");
            return nullptr;
        }
            brush->setMetaParamValue(name, float(YAJL_GET_DOUBLE(meta->u.object.values[i])));
        }
    }
    // Has to come after the sliders are set and before "raw" is read: the raw block takes the
    // radius and flow in force here as its fallbacks, and its setCustomizable(true) discards the
    // slider object.
    brush->processMetaParams();
    if (const yajl_val raw = member(entry, "raw")) {
        // Edited through its plain settings.
        brush->setCustomizable(true);
        const double radius = number(raw, "radius", context, brush->getRadius().maximum);
        const double flow = number(raw, "flow", context, brush->getFlow().maximum);
        // A "radius" of 5 alone gives the range 5 to 5, because the minimum falls back to it. With
        // neither value given, both ends become the maximum the brush already had. The setters
        // then clamp into the brush's own limits.
        brush->setRadius({float(number(raw, "minimumRadius", context, radius)), float(radius)});
        brush->setFlow({float(number(raw, "minimumFlow", context, flow)), float(flow)});
    }
    brush->setId(wide(id));
    brush->setTier(int(number(entry, "tier", context, 20)));

    // The icon is required. If it is missing, the message that remains is the one from text(),
    // since a later fail() does not replace it.
    const std::string icon = text(entry, "icon", context);
    if (!icons.count(icon))
        {
            fail(context + ": no icon \"" + icon + "\"");
            return nullptr;
        }
    brush->setIconId(wide(icon));
    // The description names the texture, or none: a default's own texture id
    // may name nothing of this library.
    const std::string texture = text(entry, "texture", context, false);
    if (!texture.empty() && !textures.count(texture))
        {
            fail(context + ": no texture \"" + texture + "\"");
            return nullptr;
        }
    brush->setTextureId(wide(texture), texture.empty() ? BrushPreset::kTextureNone : BrushPreset::kTextureShape);
    return brush;
}

// The order of the steps is fixed by what refers to what: brushes name icons and textures, sets
// name brushes, and favourites name brushes. Each later step checks its ids against those
// collected by the earlier ones.
bool fill(BrushPresetDb& db, yajl_val description)
{
    // The seed passes through a double, so whole numbers are exact up to 2 to the power of 53.
    const uint64_t seed = uint64_t(number(description, "seed", "the description", 1));

    std::set<std::string> iconIds;
    for (yajl_val entry : list(description, "icons")) {
        const std::string id = text(entry, "id", "an icon");
        const std::string context = "icon \"" + id + "\"";
        const int side = int(number(entry, "size", context, 32));
        const double diameter = number(entry, "dot", context, 0.8);
        const double hardness = number(entry, "hardness", context, 0.5);
        qoString::IString stored = wide(id);
        // The size is tested first, so a picture with a side out of range is not drawn, and a
        // repeated id is caught by insert() before anything is stored. The second picture has
        // twice the side: 32 gives a 64 pixel one.
        if (side < 4 || side > 256 || !iconIds.insert(id).second ||
            !db.addIcon(FactoryPictures::drawDot(side, diameter, hardness),
                        FactoryPictures::drawDot(side * 2, diameter, hardness), stored,
                        wide(text(entry, "name", context, false)), false, false))
            return fail(context + " cannot be added");
    }

    std::set<std::string> textureIds;
    uint64_t textureSeed = seed;
    for (yajl_val entry : list(description, "textures")) {
        const std::string id = text(entry, "id", "a texture");
        const std::string context = "texture \"" + id + "\"";
        const int side = int(number(entry, "size", context, 64));
        qoString::IString stored = wide(id);
        // Each texture's seed is the first number drawn from the seed before it, so all grains
        // follow from the single seed of the description. Inserting or moving a texture therefore
        // changes the grain of those after it.
        textureSeed = FactoryPictures::Random(textureSeed).next();
        // The last test compares `stored` with the id asked for: had the texture been kept under
        // another id, the brushes would name a texture that is not there.
        if (side < 4 || side > 1024 || !textureIds.insert(id).second ||
            !db.addTexture(FactoryPictures::drawGrain(side, number(entry, "contrast", context, 0.5), textureSeed),
                           stored, 1, wide(text(entry, "name", context, false)), false) ||
            stored != wide(id))
            return fail(context + " cannot be added");
    }

    std::map<std::string, qo::Reference<BrushPreset>> brushes;
    // The map is sorted by id; this list keeps the order of the description for the check that
    // every brush is in a set.
    std::vector<std::string> order;
    for (yajl_val entry : list(description, "brushes")) {
        qo::Reference<BrushPreset> brush = makeBrush(entry, iconIds, textureIds);
        // A brush can come back although a problem was recorded, for example when a number had the
        // wrong type and its fallback was used, so both are tested.
        if (!brush || failed())
            return false;
        const std::string id = brush->getId().asUTF8();
        if (!brushes.emplace(id, brush).second)
            return fail("brush \"" + id + "\" is described twice");
        order.push_back(id);
    }

    std::set<std::string> placed;
    for (yajl_val entry : list(description, "sets")) {
        const std::string name = text(entry, "name", "a set");
        const std::string context = "set \"" + name + "\"";
        // Name and uuid are required texts. If one is missing the set is still attempted with an
        // empty text, and the recorded problem makes the run fail at the end.
        const qo::Reference<BrushPresetSet> set =
            db.createBrushSet(wide(name), wide(text(entry, "personalizedName", context, false)),
                              wide(text(entry, "uuid", context)), BrushPresetDb::kAtEnd,
                              int(number(entry, "tier", context, BrushPresetDb::kCurrentTier)));
        if (!set)
            return fail(context + " cannot be added");
        for (yajl_val member : list(entry, "brushes")) {
            const std::string id = YAJL_IS_STRING(member) ? YAJL_GET_STRING(member) : "";
            const auto brush = brushes.find(id);
            if (brush == brushes.end())
                return fail(context + ": no brush \"" + id + "\"");
            // The set must exist before its brushes, since they are added under its m_uuid. Adding
            // each at the end keeps the order of the list.
            if (db.addBrush(brush->second, set->m_uuid, false, BrushPresetDb::kAtEnd, nullptr, false).isNull())
                return fail(context + ": brush \"" + id + "\" cannot be added");
            placed.insert(id);
        }
    }
    // Brushes reach the database through the loop over the sets alone, so one that no set names
    // would be absent from the output without any message.
    for (const std::string& id : order)
        if (!placed.count(id))
            return fail("brush \"" + id + "\" is in no set");

    std::vector<qoString::IString> favorites;
    for (yajl_val entry : list(description, "favorites")) {
        const std::string id = YAJL_IS_STRING(entry) ? YAJL_GET_STRING(entry) : "";
        // Checked against the described brushes, so a mistyped id stops the run instead of being
        // stored as a favourite.
        if (!brushes.count(id))
            return fail("favourite \"" + id + "\" is no brush");
        favorites.push_back(wide(id));
    }
    if (!db.setBrushPalette(favorites, false, BrushPresetDb::kCurrentTier))
        return fail("the favourites cannot be stored");

    // Every medium has a factory brush, so that none is offered without one.
    std::set<int> media;
    for (const auto& brush : brushes)
        media.insert(brush.second->getMediaType());
    // Numbers that isMedium rejects are skipped, so gaps in the numbering do no harm. The loop
    // ends at Inking; a medium numbered after it would not be checked.
    for (int medium = 0; medium <= BrushPreset::Inking; ++medium)
        if (isMedium(medium) && !media.count(medium))
            return fail("no brush of medium " + std::to_string(medium));
    // Catches problems recorded by reads that carried on with an empty value, such as a set
    // without a "uuid".
    return !failed();
}

bool readFile(const char* path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail(std::string("cannot read ") + path);
    std::ostringstream text;
    text << in.rdbuf();
    content = text.str();
    return true;
}

// A temporary folder for the working library, removed with it.
class WorkFolder
{
public:
    WorkFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        // A TMPDIR that is set but empty counts as not set.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/factory-brushes-XXXXXX";
        // mkdtemp writes the final name over the X characters, so it needs the writable buffer. If
        // it fails, m_folder stays empty, which isMade() reports and the destructor respects.
        if (::mkdtemp(&pattern[0]))
            m_folder = pattern;
    }
    // rmdir removes only an empty folder, so the database and its journal go first. A journal that
    // does not exist just makes its unlink fail, which is ignored.
    ~WorkFolder()
    {
        if (m_folder.empty())
            return;
        ::unlink(file().c_str());
        ::unlink((file() + "-journal").c_str());
        ::rmdir(m_folder.c_str());
    }
    bool isMade() const { return !m_folder.empty(); }
    std::string file() const { return m_folder + "/working.sqlite3"; }

private:
    std::string m_folder;
};

bool make(const char* descriptionPath, const char* outputPath)
{
    std::string json;
    if (!readFile(descriptionPath, json))
        return false;
    char error[512] = "";
    yajl_val description = yajl_tree_parse(json.c_str(), error, sizeof error);
    if (!description)
        return fail(std::string("the description is no JSON: ") + error);
    bool made = false;
    {
        // Declared before the database, so it is destroyed after it: the files are unlinked once
        // the BrushPresetDb object is gone.
        WorkFolder work;
        BrushPresetDb db;
        if (!work.isMade())
            fail("no temporary folder");
        else if (!db.open(wide(work.file()), qoString::IString()) || !db.loadBrushes() || !db.loadIcons() ||
                 !db.loadBrushSets(BrushPresetDb::kCurrentTier))
            fail("the working library cannot be made");
        else if (fill(db, description) && !failed())
            made = db.saveAs(wide(outputPath), false) || fail(std::string("cannot write ") + outputPath);
    }
    // The yajl_val pointers used by fill() point into this tree, so it is freed after the work is
    // done. Failures inside the block do not return early, so this line is reached in those cases
    // too.
    yajl_tree_free(description);
    return made && !failed();
}

} // namespace

int main(int argc, char** argv)
{
    // Wrong usage ends with 2, a failed run with 1 and success with 0, so a build script can tell
    // them apart.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <description.json> <output.sqlite3>\n", argv[0]);
        return 2;
    }
    FactoryPictures::Random ids(0x6272757368657321ull);
    // Must come before initialize() hands seededId over, because seededId uses g_ids without a
    // test. The generator lives on this stack frame and so outlasts shutdown().
    g_ids = &ids;
    BrushPresetDb::initialize(&seededId, nullptr);
    const bool made = make(argv[1], argv[2]);
    // Printed before shutdown(), while the library's own error text is still to be had.
    if (!made)
        std::fprintf(stderr, "%s: %s %s\n", argv[0], g_problem.c_str(), BrushPresetDb::getError().asUTF8());
    BrushPresetDb::shutdown();
    return made ? 0 : 1;
}
