#pragma once

#include <string>
#include <utility>
#include <vector>

#include "TpLoopbackServer.h"

// What the analytics endpoints of the loopback server were sent, decoded
// the way the service decodes it, with tools of its own: the data parameter
// percent-decoded, the Base64 decoded, the JSON parsed.

// A JSON value with the members of objects in the order written.
struct SentJson
{
    enum Kind { kNull, kBoolean, kInteger, kDouble, kString, kArray, kObject };
    Kind kind = kNull;
    bool boolean = false;
    long long integer = 0;
    double number = 0;
    std::string text;
    std::vector<SentJson> items;
    std::vector<std::pair<std::string, SentJson>> members;

    // The member of that key, null when there is none.
    const SentJson* member(const std::string& key) const;
    std::vector<std::string> keys() const;
    // The text of a string member; "<absent>" or "<not a string>" otherwise.
    std::string string(const std::string& key) const;
};

// One GET to "/track/?ip=1&data=" or "/engage/?ip=1&data=".
struct SentBatch
{
    std::string method;
    std::string path; // "/track" or "/engage"
    std::string target;
    // The Base64 as it arrived escaped: no "+", "/" or "=" stood unescaped.
    bool escaped = false;
    // The decoded text, and whether it was canonical Base64 of it.
    std::string json;
    bool canonical = false;
    SentJson requests; // an array, kNull when the text did not parse
};

std::vector<SentBatch> sentBatches(const TpLoopbackServer& server);
// Every request object of the batches, in order.
std::vector<SentJson> sentRequests(const std::vector<SentBatch>& batches);
// The names of the events among them, in order.
std::vector<std::string> sentEventNames(const std::vector<SentBatch>& batches);

// Whether text has the form "%08x-%08x-%08x-%08x".
bool isMachineIdForm(const std::string& text);

// Answers "1" on both endpoints.
void routeAnalytics(TpLoopbackServer& server);
