#pragma once

#include <vector>

#include <QCoreApplication>
#include <QThread>

#include "qoHTTPConnection.h"

// A response handler that keeps each call: the status, the answer, and
// whether it came on the main thread.
class RecordingHandler : public qoHTTPConnection::ResponseHandler
{
public:
    struct Call
    {
        int status;
        qo::Reference<qoHTTPResponse> response;
        bool onMainThread;
    };

    void operator()(int status, qo::Reference<qoHTTPResponse> response) const override
    {
        m_calls.push_back({status, response, QThread::currentThread() == QCoreApplication::instance()->thread()});
    }

    const std::vector<Call>& calls() const { return m_calls; }

    // The JSON document of the first call's answer; null without one.
    qo::Reference<qoJSONValue> value() const
    {
        if (m_calls.empty() || !m_calls.front().response)
            return nullptr;
        return static_cast<qoJSONHTTPResponse*>(m_calls.front().response.get())->value();
    }

private:
    mutable std::vector<Call> m_calls;
};
