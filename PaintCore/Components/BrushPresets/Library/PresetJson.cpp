#include "PresetJson.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <yajl/yajl_gen.h>
#include <yajl/yajl_tree.h>

#include "qoCNumericScope.h"

namespace {

// A number of the tree that a float holds: the double reading when yajl
// vouches for it, else the integer reading; neither, or beyond a float's range
// (NaN and infinity included), is no number.
bool floatOf(yajl_val value, float& out)
{
    double number;
    if (YAJL_IS_DOUBLE(value))
        number = value->u.number.d;
    else if (YAJL_IS_INTEGER(value))
        number = double(value->u.number.i);
    else
        return false;
    if (!(std::fabs(number) <= double(FLT_MAX)))
        return false;
    out = float(number);
    return true;
}

} // namespace

qoString::IString PresetJson::generate(const std::vector<Member>& members)
{
    if (members.empty())
        return qoString::IString();
    // yajl prints numbers through printf, which follows the locale.
    qoXML::CNumericScope numbers;
    yajl_gen gen = yajl_gen_alloc(nullptr);
    yajl_gen_map_open(gen);
    for (const Member& member : members) {
        // yajl refuses NaN and infinity; a key without its value would break the text.
        if (!std::isfinite(member.second))
            continue;
        const char* name = member.first.asUTF8();
        yajl_gen_string(gen, reinterpret_cast<const unsigned char*>(name), std::strlen(name));
        yajl_gen_double(gen, double(member.second));
    }
    yajl_gen_map_close(gen);
    const unsigned char* buffer = nullptr;
    size_t length = 0;
    yajl_gen_get_buf(gen, &buffer, &length);
    qoString::IString text(reinterpret_cast<const char*>(buffer), qoString::UTF8);
    yajl_gen_free(gen);
    return text;
}

bool PresetJson::parse(const char* utf8, std::vector<Member>& members)
{
    members.clear();
    if (!utf8 || strnlen(utf8, kMaxTextBytes + 1) > kMaxTextBytes)
        return false;
    qoXML::CNumericScope numbers; // strtod follows the locale
    char error[128];
    yajl_val root = yajl_tree_parse(utf8, error, sizeof error);
    const bool isObject = YAJL_IS_OBJECT(root) && root->u.object.len > 0;
    if (isObject) {
        for (size_t i = 0; i < root->u.object.len; ++i) {
            float value;
            if (floatOf(root->u.object.values[i], value))
                members.emplace_back(qoString::IString(root->u.object.keys[i], qoString::UTF8), value);
        }
    }
    yajl_tree_free(root);
    return isObject;
}

bool PresetJson::parse(const qoString::IString& text, std::vector<Member>& members)
{
    return parse(text.asUTF8(), members);
}
