// The HTTP connection against the loopback server: what each verb sends,
// field by field in the server's log; the answers as JSON values on the main
// thread; what gives a null answer; targets that are never sent; and a
// connection destroyed while it waits.

#include <cstring>
#include <string>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "RecordingHandler.h"
#include "ShellTestSupport.h"
#include "TpNetworkTest.h"
#include "qoMacHTTPConnection.h"

namespace {

using qoString::CString;
typedef qoHTTPConnection::StringMap StringMap;

// Each pair is assigned by key, so a key given twice would keep its last value.
StringMap mapOf(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    StringMap map;
    for (const auto& entry : entries)
        map[CString(entry.first)] = CString(entry.second);
    return map;
}

// GoogleTest builds a new fixture for each test, so each one starts with a connection of its own.
// m_connection belongs to the derived class and is therefore destroyed before the members that the
// base class owns.
class HTTPConnection : public TpNetworkTest
{
protected:
    // The server's ports are chosen at run time, so a test names only the path and the address is
    // put together here.
    hef::HfURISyntax target(const std::string& path) { return hef::HfURISyntax(CString(m_server.url(path).c_str())); }

    // Sends a GET and waits for its handler.
    qo::Reference<RecordingHandler> get(const std::string& path)
    {
        qo::Reference<RecordingHandler> handler(new RecordingHandler);
        m_connection->httpGET(target(path), StringMap(), StringMap(), -1, handler);
        // A time-out is reported with EXPECT, since GoogleTest's ASSERT cannot be used in a
        // function that returns a value. The handler then comes back with no calls, so a caller
        // should check their number before it takes front().
        EXPECT_TRUE(runEventLoopUntil([&] { return !handler->calls().empty(); }, 20000)) << path;
        return handler;
    }

    std::unique_ptr<qoHTTPConnection> m_connection = qoHTTPConnection::sCreate();
};

// Each row is sent with the same two headers and compared with what the server logged. The server
// looks up a route by the target up to its first '?', so the /echo route also answers the rows
// that carry a query.
TEST_F(HTTPConnection, WhatEachVerbSends)
{
    m_server.route("/echo", TpLoopbackServer::page(200, "application/json", "{}"));
    const StringMap headers = mapOf({{"Content-Type", "text/x-caller"}, {"X-Trace", "t 1"}});
    const StringMap parameters = mapOf({{"a", "1"}, {"b", "x y"}});
    // GET and DELETE carry the parameters in the target, POST and PUT in the body, where the form
    // type also replaces the caller's Content-Type. The query gets a '?' even with no parameters
    // (/echo?) or behind an existing query (/echo?a=1?b=2). Names and values are percent-encoded
    // byte by byte: a space becomes %20 and not '+', and the two UTF-8 bytes of the accented
    // letter become %C3%A9.
    const struct {
        const char* method;
        const char* path;
        StringMap parameters;
        const char* target;
        const char* body;
        const char* contentType;
    } cases[] = {
        {"GET", "/echo", StringMap(), "/echo?", "", "text/x-caller"},
        {"GET", "/echo?a=1", mapOf({{"b", "2"}}), "/echo?a=1?b=2", "", "text/x-caller"},
        {"GET", "/echo", parameters, "/echo?a=1&b=x%20y", "", "text/x-caller"},
        {"DELETE", "/echo", parameters, "/echo?a=1&b=x%20y", "", "text/x-caller"},
        {"POST", "/echo", parameters, "/echo", "a=1&b=x%20y", "application/x-www-form-urlencoded"},
        {"PUT", "/echo", parameters, "/echo", "a=1&b=x%20y", "application/x-www-form-urlencoded"},
        {"POST", "/echo", mapOf({{"k&=", "\xc3\xa9/+"}}), "/echo", "k%26%3D=%C3%A9%2F%2B",
         "application/x-www-form-urlencoded"},
    };
    size_t sent = 0;
    for (const auto& c : cases) {
        qo::Reference<RecordingHandler> handler(new RecordingHandler);
        const std::string method = c.method;
        const hef::HfURISyntax uri = target(c.path);
        if (method == "GET")
            m_connection->httpGET(uri, headers, c.parameters, -1, handler);
        else if (method == "DELETE")
            m_connection->httpDELETE(uri, headers, c.parameters, -1, handler);
        else if (method == "POST")
            m_connection->httpPOST(uri, headers, c.parameters, -1, handler);
        else
            m_connection->httpPUT(uri, headers, c.parameters, -1, handler);
        ASSERT_TRUE(runEventLoopUntil([&] { return !handler->calls().empty(); }, 20000)) << c.method;
        EXPECT_EQ(handler->calls().front().status, 200);
        // This is a copy of the log, so the reference taken into it below stays valid whatever the
        // server's threads append meanwhile.
        const auto requests = m_server.requests();
        // The log keeps growing over the rows. Exactly one more entry than before shows that the
        // request was neither lost nor sent twice, and makes back() the request of this row.
        ASSERT_EQ(requests.size(), ++sent);
        const TpLoopbackServer::Request& request = requests.back();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.target, c.target) << c.method;
        EXPECT_EQ(request.body, c.body) << c.method;
        // Comparing the whole list also checks that the field was sent only once; a caller's type
        // next to the form type would fail here.
        EXPECT_EQ(request.header("Content-Type"), std::vector<std::string>{c.contentType}) << c.method;
        EXPECT_EQ(request.header("X-Trace"), std::vector<std::string>{"t 1"}) << c.method;
        // A row without a body expects no Content-Length at all, not a zero. For "a=1&b=x%20y" the
        // expected value is 11, the length after encoding.
        EXPECT_EQ(request.header("Content-Length"),
                  *c.body ? std::vector<std::string>{std::to_string(std::strlen(c.body))} : std::vector<std::string>())
            << c.method;
        // The server never sends a 100 Continue, so a client that asked for one would be left
        // waiting before its body.
        EXPECT_TRUE(request.header("Expect").empty());
    }
}

TEST_F(HTTPConnection, AnswersAsJSONValuesOnTheMainThread)
{
    m_server.route("/json", TpLoopbackServer::page(200, "application/json",
                                                   R"({"a":3,"b":3.0,"c":true,"d":null,"e":"May 04, 2015 13:05:00",)"
                                                   R"("f":"May, 04 2015 13:05:00","g":"garbage","h":[1,{"x":[]}]})"));
    // One zone lies east of UTC and one west. If the dates were read as local time, the results
    // would be 9 hours too early in Tokyo and 4 hours too late in New York, where summer time
    // holds in May.
    for (const char* zone : {"Asia/Tokyo", "America/New_York"}) {
        ScopedEnv tz("TZ", zone);
        // The C library keeps its own copy of the zone, so it has to read TZ again after the
        // variable changes.
        tzset();
        qo::Reference<RecordingHandler> handler = get("/json");
        ASSERT_EQ(handler->calls().size(), 1u);
        EXPECT_EQ(handler->calls().front().status, 200);
        EXPECT_TRUE(handler->calls().front().onMainThread);
        const qo::Reference<qoJSONValue> value = handler->value();
        ASSERT_TRUE(value && value->type() == qoJSONValue::kObject);
        const qoJSONObject& object = static_cast<const qoJSONObject&>(*value);
        // The result of find() is used without a check, so this may only be asked for keys that
        // the answer contains.
        const auto kindOf = [&](const char* key) { return object.map().find(CString(key)).value()->type(); };
        EXPECT_EQ(kindOf("a"), qoJSONValue::kLongLong);
        EXPECT_EQ(kindOf("b"), qoJSONValue::kDouble);
        EXPECT_EQ(kindOf("c"), qoJSONValue::kBoolean);
        EXPECT_EQ(kindOf("d"), qoJSONValue::kNull);
        ASSERT_EQ(kindOf("h"), qoJSONValue::kArray);
        const auto& h = static_cast<const qoJSONArray&>(*object.map().find(CString("h")).value()).array();
        ASSERT_EQ(h.size(), 2);
        EXPECT_EQ(h[1]->type(), qoJSONValue::kObject);
        // The lookups do not convert between number kinds: "a" is the integer 3 and "b" the double
        // 3.0, so asking for the other kind gives the default, as does asking for the text of a
        // null.
        EXPECT_EQ(object.doubleValueFor(CString("a"), -1), -1);
        EXPECT_EQ(object.longLongValueFor(CString("b"), -1), -1);
        EXPECT_EQ(object.stringValueFor(CString("d"), CString("x")), CString("x"));
        // 1430744700 is 13:05:00 UTC on 4 May 2015. The comma may stand after the day or after the
        // month.
        EXPECT_EQ(object.timeTValueFor(CString("e"), -1), 1430744700) << zone;
        EXPECT_EQ(object.timeTValueFor(CString("f"), -1), 1430744700) << zone;
        // A string that is no date gives 0; the default of -1 is not used for it.
        EXPECT_EQ(object.timeTValueFor(CString("g"), -1), 0);
    }
    // The last ScopedEnv ended with the loop body, so the library now reads TZ as it stands
    // outside the loop.
    tzset();
}

// A JSON value depends on the media type, the text, its nesting and its size, but not on the
// status: the 404 with a JSON body still gives its object.
TEST_F(HTTPConnection, WhatGivesANullAnswer)
{
    // The media type is matched whatever its letter case and with a parameter behind it.
    m_server.route("/charset", TpLoopbackServer::page(201, "Application/JSON; charset=utf-8", "[1]"));
    m_server.route("/array", TpLoopbackServer::page(200, "application/json", "[{\"a\":1},2]"));
    m_server.route("/not-found", TpLoopbackServer::page(404, "application/json", "{\"error\":\"none\"}"));
    m_server.route("/text", TpLoopbackServer::page(200, "text/plain", "{}"));
    m_server.route("/broken", TpLoopbackServer::page(200, "application/json", "{\"a\":"));
    m_server.route("/large", TpLoopbackServer::page(200, "application/json", "[\"" + std::string(5000, 'a') + "\"]"));
    m_server.route("/deep", TpLoopbackServer::page(200, "application/json",
                                                   std::string(1000, '[') + std::string(1000, ']')));
    // The next body is 200000 bytes long. With the cap above that, its nesting is what refuses it
    // and not its size.
    settings().m_jsonCap = 300000;
    m_server.route("/deeper", TpLoopbackServer::page(200, "application/json",
                                                     std::string(100000, '[') + std::string(100000, ']')));
    // A kind of -1 means that no value is expected. /nowhere has no route, so the server's own 404
    // in text/plain answers it.
    const struct { const char* path; int status; int kind; } cases[] = {
        {"/charset", 201, qoJSONValue::kArray},
        {"/array", 200, qoJSONValue::kArray},
        {"/not-found", 404, qoJSONValue::kObject},
        {"/text", 200, -1},
        {"/broken", 200, -1},
        {"/deep", 200, -1},
        {"/deeper", 200, -1},
        {"/nowhere", 404, -1},
    };
    for (const auto& c : cases) {
        qo::Reference<RecordingHandler> handler = get(c.path);
        ASSERT_EQ(handler->calls().size(), 1u) << c.path;
        EXPECT_EQ(handler->calls().front().status, c.status) << c.path;
        const qo::Reference<qoJSONValue> value = handler->value();
        EXPECT_EQ(value ? value->type() : -1, c.kind) << c.path;
        // The handler gets a null response when there is no value, not a response that holds
        // nothing.
        EXPECT_EQ(static_cast<bool>(handler->calls().front().response), c.kind >= 0) << c.path;
    }
    // The body of /large is 5004 bytes, 5000 letters and 4 bytes of brackets and quotes, so it
    // passes this cap. The cap is lowered only here because the long bodies above need the higher
    // one.
    settings().m_jsonCap = 4096;
    qo::Reference<RecordingHandler> handler = get("/large");
    EXPECT_EQ(handler->calls().front().status, 200) << "a body past the cap still gives its status";
    EXPECT_FALSE(handler->calls().front().response);
}

TEST_F(HTTPConnection, NoAnswerGivesStatusZero)
{
    // The server reads and logs this request, then closes the connection without a byte of answer.
    TpLoopbackServer::Response hangUp;
    hangUp.noAnswer = true;
    m_server.route("/hang-up", hangUp);
    // The redirect leads out of HTTP. It is not followed, and the handler sees status 0 and not
    // the 302.
    m_server.route("/away", TpLoopbackServer::redirect(302, "file:///etc/hostname"));
    for (const std::string& address : {"http://127.0.0.1:" + std::to_string(closedPort()) + "/json",
                                       m_server.url("/hang-up"), m_server.url("/away")}) {
        qo::Reference<RecordingHandler> handler(new RecordingHandler);
        m_connection->httpGET(hef::HfURISyntax(CString(address.c_str())), StringMap(), StringMap(), -1, handler);
        ASSERT_TRUE(runEventLoopUntil([&] { return !handler->calls().empty(); }, 20000)) << address;
        EXPECT_EQ(handler->calls().front().status, 0) << address;
        EXPECT_FALSE(handler->calls().front().response) << address;
        EXPECT_TRUE(handler->calls().front().onMainThread);
    }
}

// A refused target differs from a failed transfer: its handler is not called at all, not even with
// status 0. The list holds other schemes, an http address without a host, a relative path and an
// empty text.
TEST_F(HTTPConnection, TargetsThatAreNeverSent)
{
    m_server.route("/json", TpLoopbackServer::page(200, "application/json", "{}"));
    // One handler serves all the refused targets, so a call for any of them would show.
    qo::Reference<RecordingHandler> refused(new RecordingHandler);
    for (const char* address : {"file:///etc/hostname", "ftp://127.0.0.1/", "http:///x", "javascript:alert(1)",
                                "relative/path", ""})
        m_connection->httpPOST(hef::HfURISyntax(CString(address)), StringMap(), mapOf({{"a", "1"}}), -1, refused);
    // The queue runs in order: once a later request is answered, the refused
    // ones would have been too.
    qo::Reference<RecordingHandler> later = get("/json");
    ASSERT_EQ(later->calls().size(), 1u);
    // This delivers whatever is already waiting for the main thread, so that a late call for a
    // refused target would be seen before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(refused->calls().empty());
    // The one logged request is the later GET.
    EXPECT_EQ(m_server.requests().size(), 1u);
}

TEST_F(HTTPConnection, DestroyedWhileItWaits)
{
    TpLoopbackServer::Response never = TpLoopbackServer::page(200, "application/json", "{}");
    never.held = true;
    m_server.route("/never", never);
    m_server.route("/json", TpLoopbackServer::page(200, "application/json", "{}"));
    settings().m_requestTimeout = 1000;
    qo::Reference<RecordingHandler> waiting(new RecordingHandler);
    // This request waits behind the held one. That the log still has one entry at the end shows it
    // was never sent.
    qo::Reference<RecordingHandler> queued(new RecordingHandler);
    m_connection->httpGET(target("/never"), StringMap(), StringMap(), -1, waiting);
    m_connection->httpGET(target("/json"), StringMap(), StringMap(), -1, queued);
    // The request must have reached the server first; otherwise the connection could be destroyed
    // before its transfer began, and the abort would go untested.
    ASSERT_TRUE(m_server.waitForRequests(1));
    // The held answer never comes and the time-out is 1000 s, so a destructor
    // that waited for the transfer instead of aborting it would hang the test.
    m_connection.reset();
    // A call posted to the main thread before the destruction would arrive here.
    QCoreApplication::processEvents();
    EXPECT_TRUE(waiting->calls().empty());
    EXPECT_TRUE(queued->calls().empty());
    EXPECT_EQ(waiting->refCount(), 1) << "the connection let its handlers go";
    EXPECT_EQ(m_server.requests().size(), 1u);
}

TEST_F(HTTPConnection, TheSharedConnectionAndItsBlockingRead)
{
    m_server.route("/json", TpLoopbackServer::page(200, "application/json", "{\"shared\":true}"));
    m_server.route("/missing", TpLoopbackServer::page(404, "text/plain", "gone"));
    // Repeated calls must give the same object.
    ASSERT_EQ(qoHTTPConnection::instance(), qoHTTPConnection::instance());
    qo::Reference<RecordingHandler> handler(new RecordingHandler);
    qoHTTPConnection::instance()->httpGET(target("/json"), StringMap(), StringMap(), 5, handler);
    ASSERT_TRUE(runEventLoopUntil([&] { return !handler->calls().empty(); }, 20000));
    EXPECT_EQ(handler->calls().front().status, 200);

    CString out;
    // The blocking read succeeds for an error page and for text that is no JSON: it returns the
    // body, and the caller learns of the 404 through lastStatus().
    EXPECT_TRUE(m_connection->readString(qoString::IString(m_server.url("/missing").c_str(), qoString::UTF8), out));
    EXPECT_EQ(std::string(out.asChar()), "gone");
    EXPECT_EQ(m_connection->lastStatus(), 404);
    // The flag is set before the read starts, so the read fails, and lastStatus() goes from the
    // 404 of the previous read to 0.
    const std::atomic<bool> cancelled{true};
    EXPECT_FALSE(m_connection->readString(qoString::IString(m_server.url("/json").c_str(), qoString::UTF8), out,
                                          cancelled));
    EXPECT_EQ(m_connection->lastStatus(), 0);
}

} // namespace
