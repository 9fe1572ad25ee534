/*
 * Turns addresses in the two custom schemes into calls on the banner client. An address loses its
 * scheme and fragment, splits into a name and a query, and the name selects a handler from a table
 * built once. Handlers get the parsed query and the client and keep no state of their own, so what
 * "back" or "track" does depends on the client's current page.
 */
#include "TpBannerPageCommands.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include "HfURISyntax.h"
#include "TpBannerMixpanelTrack.h"
#include "TpIBannerClient.h"
#include "TpMixpanel.h"

namespace {

// Must stay in lower case, since afterScheme compares them with a folded address.
const char* const kSchemes[] = {"inkmoor://", "pelta-native://"};

using Query = std::map<std::string, std::string>;

// The unsigned char parameter matters: tolower is undefined for negative values, which bytes of
// UTF-8 text can be where char is signed.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

qoString::IString text(const std::string& utf8)
{
    return qoString::IString(utf8.c_str(), qoString::UTF8);
}

std::string decoded(const std::string& raw)
{
    qoString::CString out;
    hef::HfURISyntax::decode(qoString::CString(raw.c_str()), out);
    return out.asChar() ? out.asChar() : "";
}

// The first value of each key; a key without "=" has an empty value.
Query parseQuery(const std::string& raw)
{
    // Pairs are split before decoding, so a separator that appears through decoding cannot cut a
    // value. Each pair is cut at its first "=", so "url=x?y=1" keeps "x?y=1". In "a=1&&a=2" the
    // empty pair is skipped and emplace keeps a as "1".
    Query query;
    size_t from = 0;
    while (from <= raw.size()) {
        // Without a further "&", find gives npos and min turns it into the length; from then
        // passes the end and the loop stops.
        const size_t end = std::min(raw.find('&', from), raw.size());
        const std::string pair = raw.substr(from, end - from);
        const size_t equals = pair.find('=');
        if (!pair.empty())
            query.emplace(decoded(pair.substr(0, equals)),
                          equals == std::string::npos ? std::string() : decoded(pair.substr(equals + 1)));
        from = end + 1;
    }
    return query;
}

// A missing key and an empty value look the same to the handlers.
std::string value(const Query& query, const char* key)
{
    const auto found = query.find(key);
    return found == query.end() ? std::string() : found->second;
}

// Exact and case-sensitive, unlike scheme and command names, which are folded.
bool isHomePage(const std::string& page)
{
    return page == "tutorials" || page == "news";
}

void showPage(TpIBannerClient& client, const Query& query)
{
    const std::string page = value(query, "page");
    if (!isHomePage(page))
        return;
    client.navigateHome(page, client.localBannerNewsPath(), text(value(query, "video")));
}

// Passes an empty video name, so a video chosen by an earlier "show" is not carried over. On any
// other page nothing happens.
void back(TpIBannerClient& client, const Query&)
{
    const std::string page = client.getCurrentPage();
    if (isHomePage(page))
        client.navigateHome(page, client.localBannerNewsPath(), qoString::IString());
}

// The event id comes from the page, so an id missing from the table is dropped before analytics is
// asked for, and analytics itself may be absent.
void track(TpIBannerClient& client, const Query& query)
{
    const TpBannerMixpanelTrack& tables = TpBannerMixpanelTrack::theOne();
    const auto click = tables.getEventIdToClickType().find(value(query, "event"));
    if (click == tables.getEventIdToClickType().end())
        return;
    if (TpMixpanel* analytics = TpMixpanel::makeMeTheOne())
        analytics->bannerClickEvent(tables.titleType(client.getCurrentPage()), qoMixpanel::kSubtitleNone,
                                    click->second, qoString::IString(), qoString::IString());
}

// Keys must be lower case because run folds the name before looking it up.
const std::map<std::string, std::function<void(TpIBannerClient&, const Query&)>>& commands()
{
    static const std::map<std::string, std::function<void(TpIBannerClient&, const Query&)>> table = {
        {"show", showPage},
        {"back", back},
        {"close", [](TpIBannerClient& client, const Query&) { client.stopBannerModalWithCancel(); }},
        // The browser opener takes only http and https addresses.
        {"open", [](TpIBannerClient& client, const Query& q) { client.openExternalUrl(text(value(q, "url"))); }},
        {"track", track},
        {"resetnews", [](TpIBannerClient& client, const Query&) { client.resetNews(); }},
        {"checkupdate", [](TpIBannerClient& client, const Query&) { client.checkAppUpdate(); }},
    };
    return table;
}

// The address after its scheme, or nothing when it is in neither.
bool afterScheme(const std::string& url, std::string& rest)
{
    const std::string folded = lower(url);
    for (const char* scheme : kSchemes) {
        const std::string prefix(scheme);
        if (folded.compare(0, prefix.size(), prefix) == 0) {
            // Taken from the original address, not the folded one, so that query values keep their
            // case.
            rest = url.substr(prefix.size());
            return true;
        }
    }
    return false;
}

} // namespace

namespace TpBannerPageCommands {

// Looks at the scheme alone: an address with an unknown name is still a command here, though run
// returns false for it.
bool isCommand(const std::string& url)
{
    std::string rest;
    return afterScheme(url, rest);
}

bool run(const std::string& url, TpIBannerClient& client)
{
    std::string rest;
    if (!afterScheme(url, rest))
        return false;
    const size_t fragment = rest.find('#');
    if (fragment != std::string::npos)
        rest.erase(fragment);
    const size_t question = rest.find('?');
    std::string name = lower(rest.substr(0, question));
    // Browsers may add a slash after the host part.
    while (!name.empty() && name.back() == '/')
        name.pop_back();
    const auto command = commands().find(name);
    if (command == commands().end())
        return false;
    // True means the name was known, not that anything happened: "show" with an unknown page also
    // ends here.
    command->second(client, parseQuery(question == std::string::npos ? std::string() : rest.substr(question + 1)));
    return true;
}

} // namespace TpBannerPageCommands
