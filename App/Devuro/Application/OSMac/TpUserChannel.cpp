#include "TpUserChannel.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

#include "TpOutsideXMLFile.h"
#include "TpPrivateFolder.h"
#include "qoLog.h"

namespace {

const char* const kLog = TpOutsideXMLFile::kLogCategory;

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool peerIsThisUser(QLocalSocket* socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == geteuid();
}

} // namespace

TpUserChannel::TpUserChannel(std::string name) : m_name(std::move(name)), m_clock(steadySeconds)
{
}

TpUserChannel::~TpUserChannel()
{
    close();
}

bool TpUserChannel::isListening() const
{
    return m_server != nullptr;
}

bool TpUserChannel::listen()
{
    if (m_server)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtimeFolder = runtime ? runtime : "";
    if (runtimeFolder.empty()) {
        qoLog::log(kLog, "The channel \"%s\" is not served: XDG_RUNTIME_DIR is not set", m_name.c_str());
        return false;
    }
    std::string problem = TpPrivateFolder::whyNotPrivate(runtimeFolder);
    if (!problem.empty()) {
        qoLog::log(kLog, "The channel \"%s\" is not served: XDG_RUNTIME_DIR %s is unusable, %s", m_name.c_str(),
                   runtimeFolder.c_str(), problem.c_str());
        return false;
    }
    if (!TpShellSettings::isChannelName(m_name)) {
        qoLog::log(kLog, "The channel \"%s\" is not served: that is no plain name", m_name.c_str());
        return false;
    }
    const std::string folder = runtimeFolder + "/" + m_name;
    problem = TpPrivateFolder::make(folder);
    if (!problem.empty()) {
        qoLog::log(kLog, "The channel's folder %s is unusable: %s", folder.c_str(), problem.c_str());
        return false;
    }

    // The lock says who serves; a socket left by a crash is then stale.
    const std::string lockFile = folder + "/lock";
    m_lock = open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_lock < 0 || flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        qoLog::log(kLog, "The channel \"%s\" is served by another program already", m_name.c_str());
        if (m_lock >= 0)
            ::close(m_lock);
        m_lock = -1;
        return false;
    }
    const QString socketPath = QString::fromStdString(folder + "/socket");
    QLocalServer::removeServer(socketPath);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->setMaxPendingConnections(kMaxConnections);
    if (!server->listen(socketPath)) {
        qoLog::log(kLog, "The channel \"%s\" cannot listen: %s", m_name.c_str(),
                   server->errorString().toUtf8().constData());
        ::close(m_lock);
        m_lock = -1;
        return false;
    }
    QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] { accept(); });
    m_server = std::move(server);
    m_folder = folder;
    return true;
}

void TpUserChannel::close()
{
    for (auto& entry : m_readers) {
        QObject::disconnect(entry.first, nullptr, nullptr, nullptr);
        entry.first->abort();
        entry.first->deleteLater();
    }
    m_readers.clear();
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
    if (m_lock >= 0) {
        ::close(m_lock);
        m_lock = -1;
    }
}

void TpUserChannel::setOperation(const std::string& name, Handler handler)
{
    m_operations[name] = std::move(handler);
}

void TpUserChannel::removeOperation(const std::string& name)
{
    m_operations.erase(name);
}

void TpUserChannel::accept()
{
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket* socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        if (!peerIsThisUser(socket)) {
            qoLog::log(kLog, "The channel \"%s\" refused a peer of another user", m_name.c_str());
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (int(m_readers.size()) >= kMaxConnections) {
            qoLog::log(kLog, "The channel \"%s\" refused a peer: %d are connected", m_name.c_str(), kMaxConnections);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setReadBufferSize(qint64(TpChannelLineReader::kMaxLine) + 1);
        m_readers[socket];
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { read(socket); });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket] { drop(socket); });
        read(socket); // what came with the connection
    }
}

void TpUserChannel::read(QLocalSocket* socket)
{
    char chunk[4096];
    while (m_readers.count(socket)) {
        const qint64 got = socket->read(chunk, sizeof chunk);
        if (got <= 0)
            return;
        std::vector<std::string> lines;
        const bool fine = m_readers[socket].take(chunk, size_t(got), lines);
        for (const std::string& line : lines) {
            dispatch(line);
            if (!m_readers.count(socket))
                return; // a handler closed the channel
        }
        if (!fine) {
            qoLog::log(kLog, "The channel \"%s\" dropped a peer: a line longer than %zu bytes", m_name.c_str(),
                       TpChannelLineReader::kMaxLine);
            socket->abort();
            drop(socket);
            return;
        }
    }
}

void TpUserChannel::dispatch(const std::string& line)
{
    // Every line counts against the rate, so that a flood of any kind is
    // cut off, and logged once.
    const double now = m_clock();
    m_recent.erase(std::remove_if(m_recent.begin(), m_recent.end(), [now](double t) { return now - t >= 1.0; }),
                   m_recent.end());
    if (int(m_recent.size()) >= kMaxMessagesPerSecond) {
        if (!m_flooded)
            qoLog::log(kLog, "The channel \"%s\" drops messages: more than %d a second", m_name.c_str(),
                       kMaxMessagesPerSecond);
        m_flooded = true;
        return;
    }
    m_flooded = false;
    m_recent.push_back(now);

    TpChannelMessage message;
    auto operation = m_operations.end();
    if (TpChannelMessage::parse(line, message))
        operation = m_operations.find(message.operation);
    if (operation == m_operations.end()) {
        qoLog::log(kLog, "The channel \"%s\" dropped a message that names no operation of it", m_name.c_str());
        return;
    }
    const Handler handler = operation->second; // a handler may remove its operation
    handler(message.argument);
}

void TpUserChannel::drop(QLocalSocket* socket)
{
    if (!m_readers.erase(socket))
        return;
    QObject::disconnect(socket, nullptr, nullptr, nullptr);
    socket->deleteLater();
}
