/*
 * Turns a batch of queued requests into one JSON text with the yajl generator. generateData opens
 * the array and an object per request, writes the top-level members through generateKey and
 * generateValue, then the nested object through generateProperties. Inside an object the generator
 * expects keys and values in strict alternation, so both helpers put something in the item's place
 * even when the generator refuses the first attempt. One bad item thus costs only itself and the
 * rest of the text stays well formed.
 */
#include "AnalyticsRequest.h"

#include <string>

#include <yajl/yajl_gen.h>

#include "qoCNumericScope.h"

namespace qoAnalytics {

namespace {

// A key without a UTF-8 form is written as an empty text.
void generateKey(yajl_gen gen, const qoString::IString& key)
{
    const char* bytes = key.asUTF8();
    const size_t length = bytes ? std::char_traits<char>::length(bytes) : 0;
    if (!bytes || yajl_gen_string(gen, reinterpret_cast<const unsigned char*>(bytes), length) != yajl_gen_status_ok)
        yajl_gen_string(gen, reinterpret_cast<const unsigned char*>(""), 0);
}

void generateValue(yajl_gen gen, const qoJSONValue* value)
{
    // Starts as a failure, so that a null pointer, a JSON null or a type without a case below
    // reaches the fallback and is written as null.
    yajl_gen_status status = yajl_gen_invalid_number;
    switch (value ? value->type() : qoJSONValue::kNull) {
    case qoJSONValue::kDouble:
        status = yajl_gen_double(gen, static_cast<const qoJSONDouble*>(value)->value());
        break;
    case qoJSONValue::kLongLong:
        status = yajl_gen_integer(gen, static_cast<const qoJSONLongLong*>(value)->value());
        break;
    case qoJSONValue::kString: {
        const qoString::CString& text = static_cast<const qoJSONString*>(value)->value();
        status = yajl_gen_string(gen, reinterpret_cast<const unsigned char*>(text.asChar()), text.length());
        break;
    }
    case qoJSONValue::kBoolean:
        status = yajl_gen_bool(gen, static_cast<const qoJSONBoolean*>(value)->value());
        break;
    default:
        break;
    }
    if (status != yajl_gen_status_ok)
        yajl_gen_null(gen);
}

void generateProperties(yajl_gen gen, const Properties& properties)
{
    yajl_gen_map_open(gen);
    for (Properties::const_iterator it = properties.begin(); it != properties.end(); ++it) {
        generateKey(gen, it.key());
        generateValue(gen, it.value().get());
    }
    yajl_gen_map_close(gen);
}

} // namespace

std::string generateData(const RequestList& requests)
{
    qoXML::CNumericScope numbers; // the generator prints doubles with printf
    yajl_gen gen = yajl_gen_alloc(nullptr);
    yajl_gen_config(gen, yajl_gen_beautify, 1);
    yajl_gen_config(gen, yajl_gen_validate_utf8, 1);
    yajl_gen_array_open(gen);
    for (const std::unique_ptr<AnalyticsRequest>& request : requests) {
        yajl_gen_map_open(gen);
        for (Properties::const_iterator it = request->m_members.begin(); it != request->m_members.end(); ++it) {
            generateKey(gen, it.key());
            generateValue(gen, it.value().get());
        }
        // The nested object is written even when it has no properties, as an empty object under
        // its name.
        generateKey(gen, request->m_nestedName);
        generateProperties(gen, request->m_nested);
        yajl_gen_map_close(gen);
    }
    yajl_gen_array_close(gen);
    const unsigned char* buffer = nullptr;
    size_t length = 0;
    yajl_gen_get_buf(gen, &buffer, &length);
    // The buffer belongs to the generator, so its bytes are copied out before yajl_gen_free
    // releases them.
    std::string text(reinterpret_cast<const char*>(buffer), length);
    yajl_gen_free(gen);
    return text;
}

} // namespace qoAnalytics
