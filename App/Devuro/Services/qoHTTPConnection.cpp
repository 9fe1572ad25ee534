#include "qoHTTPConnection.h"

#include "qoMacHTTPConnection.h"

qoHTTPConnection::ResponseHandler::~ResponseHandler() = default;

qoHTTPConnection::~qoHTTPConnection() = default;

qoHTTPConnection* qoHTTPConnection::instance()
{
    return qoMacHTTPConnection::macInstance();
}

std::unique_ptr<qoHTTPConnection> qoHTTPConnection::sCreate()
{
    return std::make_unique<qoMacHTTPConnection>();
}
