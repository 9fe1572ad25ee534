/*
 * Turns the requests that the loopback server recorded back into the JSON the client sent, so that
 * tests compare values and not encoded text. sentBatches takes each recorded target apart, decodes
 * it and has convert copy the parsed tree. sentRequests and sentEventNames then flatten the
 * batches, keeping the order of arrival.
 */
#include "AnalyticsCapture.h"

#include <QByteArray>
#include <yajl/yajl_tree.h>

namespace {

// Copies the tree by recursion into values that own their data, so the caller may free the tree
// afterwards. A null pointer and a JSON null both give kNull.
SentJson convert(yajl_val value)
{
    SentJson json;
    if (!value || YAJL_IS_NULL(value))
        return json;
    if (YAJL_IS_TRUE(value) || YAJL_IS_FALSE(value)) {
        json.kind = SentJson::kBoolean;
        json.boolean = YAJL_IS_TRUE(value);
    } else if (YAJL_IS_INTEGER(value)) {
        // Asked before the number test, which yajl also answers with true for integers: 3 becomes
        // kInteger, 0.5 becomes kDouble.
        json.kind = SentJson::kInteger;
        json.integer = YAJL_GET_INTEGER(value);
    } else if (YAJL_IS_NUMBER(value)) {
        json.kind = SentJson::kDouble;
        json.number = YAJL_GET_DOUBLE(value);
    } else if (YAJL_IS_STRING(value)) {
        json.kind = SentJson::kString;
        json.text = YAJL_GET_STRING(value);
    } else if (YAJL_IS_ARRAY(value)) {
        json.kind = SentJson::kArray;
        for (size_t i = 0; i < value->u.array.len; ++i)
            json.items.push_back(convert(value->u.array.values[i]));
    } else if (YAJL_IS_OBJECT(value)) {
        json.kind = SentJson::kObject;
        for (size_t i = 0; i < value->u.object.len; ++i)
            json.members.emplace_back(value->u.object.keys[i], convert(value->u.object.values[i]));
    }
    return json;
}

} // namespace

// The result points into this value's own members, so it must not outlive them. Of two equal keys
// the first is found.
const SentJson* SentJson::member(const std::string& key) const
{
    for (const auto& m : members)
        if (m.first == key)
            return &m.second;
    return nullptr;
}

std::vector<std::string> SentJson::keys() const
{
    std::vector<std::string> names;
    for (const auto& m : members)
        names.push_back(m.first);
    return names;
}

std::string SentJson::string(const std::string& key) const
{
    const SentJson* found = member(key);
    if (!found)
        return "<absent>";
    return found->kind == kString ? found->text : "<not a string>";
}

std::vector<SentBatch> sentBatches(const TpLoopbackServer& server)
{
    std::vector<SentBatch> batches;
    for (const TpLoopbackServer::Request& request : server.requests()) {
        const std::string target = request.target;
        std::string path;
        // With a start position of 0, rfind can match only at the very beginning of the target.
        for (const char* endpoint : {"/track", "/engage"})
            if (target.rfind(std::string(endpoint) + "/?ip=1&data=", 0) == 0)
                path = endpoint;
        if (path.empty())
            continue;
        SentBatch batch;
        batch.method = request.method;
        batch.path = path;
        batch.target = target;
        // The 6 skips "&data=" itself, so raw begins with the first character of the Base64.
        const std::string raw = target.substr(target.find("&data=") + 6);
        batch.escaped = raw.find_first_of("+/=") == std::string::npos;
        const QByteArray base64 = QByteArray::fromPercentEncoding(QByteArray::fromStdString(raw));
        // By default Qt skips illegal characters; aborting instead keeps damaged data from passing
        // as decoded.
        const QByteArray::FromBase64Result decoded =
            QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (decoded) {
            batch.json = decoded.decoded.toStdString();
            // Encoding the bytes again shows Base64 that decodes but is written another way, such
            // as without its padding.
            batch.canonical = decoded.decoded.toBase64() == base64;
            char error[256];
            if (yajl_val tree = yajl_tree_parse(batch.json.c_str(), error, sizeof error)) {
                batch.requests = convert(tree);
                yajl_tree_free(tree);
            }
        }
        // Added even when decoding or parsing failed, so a damaged batch still shows in the count.
        batches.push_back(batch);
    }
    return batches;
}

std::vector<SentJson> sentRequests(const std::vector<SentBatch>& batches)
{
    std::vector<SentJson> requests;
    for (const SentBatch& batch : batches)
        requests.insert(requests.end(), batch.requests.items.begin(), batch.requests.items.end());
    return requests;
}

std::vector<std::string> sentEventNames(const std::vector<SentBatch>& batches)
{
    std::vector<std::string> names;
    // Profile requests have no "event" member and are passed over.
    for (const SentJson& request : sentRequests(batches))
        if (request.member("event"))
            names.push_back(request.string("event"));
    return names;
}

bool isMachineIdForm(const std::string& text)
{
    // Four groups of 8 digits and three dashes make 35. The dashes stand at 8, 17 and 26, the
    // positions that leave 8 when divided by 9.
    if (text.size() != 35)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i % 9 == 8;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

void routeAnalytics(TpLoopbackServer& server)
{
    for (const char* path : {"/track/", "/engage/"})
        server.route(path, TpLoopbackServer::page(200, "text/plain", "1"));
}
