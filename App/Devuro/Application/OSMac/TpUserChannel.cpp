/*
 * Serves line messages from local sockets and runs the handler set for the operation each one
 * names. accept() admits a peer, read() cuts its bytes into lines, take() picks out the greeting,
 * dispatch() applies the rate and calls the handler, and answer() replies to greeted peers.
 * m_peers is the record of live sockets: a handler may close the channel and an answer may drop
 * the peer, so read() looks its socket up again after both. The rate is one for the whole channel,
 * not one per peer.
 */
#include "TpUserChannel.h"

#include <algorithm>
#include <chrono>
#include <sys/socket.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

#include "TpOutsideXMLFile.h"
#include "qoLog.h"

namespace {

const char* const kLog = TpOutsideXMLFile::kLogCategory;

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Compares the peer's user with this process's effective one; a failed query counts as another
// user.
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
    // Kept in a member so that the lock lasts as long as the listening does.
    m_ownClaim = TpUserChannelClaim::take(m_name);
    if (listen(m_ownClaim))
        return true;
    m_ownClaim.release();
    return false;
}

bool TpUserChannel::listen(const TpUserChannelClaim& claim)
{
    if (m_server)
        return true;
    if (!claim.isHeld()) {
        qoLog::log(kLog, "%s", claim.problem().c_str());
        return false;
    }
    // The claim says who serves: a socket left by a crash is stale.
    const QString socketPath = QString::fromStdString(claim.folder() + "/socket");
    // Listening would fail while an old socket file still has this path.
    QLocalServer::removeServer(socketPath);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->setMaxPendingConnections(kMaxConnections);
    if (!server->listen(socketPath)) {
        qoLog::log(kLog, "The channel \"%s\" cannot listen: %s", m_name.c_str(),
                   server->errorString().toUtf8().constData());
        return false;
    }
    QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] { accept(); });
    m_server = std::move(server);
    m_folder = claim.folder();
    return true;
}

void TpUserChannel::close()
{
    for (auto& entry : m_peers) {
        // Disconnected first, because abort() emits disconnected, and drop() would then erase from
        // m_peers in the middle of this loop.
        QObject::disconnect(entry.first, nullptr, nullptr, nullptr);
        entry.first->abort();
        entry.first->deleteLater();
    }
    m_peers.clear();
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
    // Released last, so that no other process can claim the channel and set up its socket while
    // this server is still closing. Under a caller's claim there is nothing to release here.
    m_ownClaim.release();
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
    // m_server is tested each time round, since the read() below may run a handler that closes the
    // channel.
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
        if (int(m_peers.size()) >= kMaxConnections) {
            qoLog::log(kLog, "The channel \"%s\" refused a peer: %d are connected", m_name.c_str(), kMaxConnections);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Bounds what Qt buffers for a peer that sends faster than it is read.
        socket->setReadBufferSize(qint64(TpChannelLineReader::kMaxLine) + 1);
        // Creates the peer's entry; read() does nothing for a socket that has none.
        m_peers[socket];
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { read(socket); });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket] { drop(socket); });
        read(socket); // what came with the connection
    }
}

void TpUserChannel::read(QLocalSocket* socket)
{
    char chunk[4096];
    while (m_peers.count(socket)) {
        const qint64 got = socket->read(chunk, sizeof chunk);
        if (got <= 0)
            return;
        std::vector<std::string> lines;
        // Lines returned along with a failure are still handled, as the result is tested only
        // after the loop.
        const bool fine = m_peers[socket].reader.take(chunk, size_t(got), lines);
        for (const std::string& line : lines) {
            const TpChannelAnswer::Answer answered = take(m_peers[socket], line);
            if (!m_peers.count(socket))
                return; // a handler closed the channel
            // The greeting itself is answered too, since take() has set the flag by now.
            if (m_peers[socket].greeted) {
                answer(socket, answered);
                if (!m_peers.count(socket))
                    return;
            }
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

TpChannelAnswer::Answer TpUserChannel::take(Peer& peer, const std::string& line)
{
    // The greeting only asks for answers: it is no message, and the rate
    // does not count it.
    const bool greeting = !peer.spoke && line == TpChannelAnswer::kGreeting;
    // Set before dispatch(), whose handler may close the channel and destroy the peer. The
    // greeting's text on a later line is an ordinary message.
    peer.spoke = true;
    if (greeting) {
        peer.greeted = true;
        return TpChannelAnswer::kTaken;
    }
    return dispatch(line);
}

TpChannelAnswer::Answer TpUserChannel::dispatch(const std::string& line)
{
    // Every line counts against the rate, so that a flood of any kind is
    // cut off, and logged once.
    const double now = m_clock();
    // A sliding window of one second. With a limit of 4 and lines taken at 0.0, 0.1, 0.2 and 0.3,
    // one at 0.9 is busy, and one at 1.0 is taken because the first has just aged out. Dropped
    // lines are not recorded, so they do not prolong the wait.
    m_recent.erase(std::remove_if(m_recent.begin(), m_recent.end(), [now](double t) { return now - t >= 1.0; }),
                   m_recent.end());
    if (int(m_recent.size()) >= kMaxMessagesPerSecond) {
        if (!m_flooded)
            qoLog::log(kLog, "The channel \"%s\" drops messages: more than %d a second", m_name.c_str(),
                       kMaxMessagesPerSecond);
        m_flooded = true;
        return TpChannelAnswer::kBusy;
    }
    // The next line within the rate ends the flood, so a later flood is logged again.
    m_flooded = false;
    m_recent.push_back(now);

    TpChannelMessage message;
    // end() stands for both a line that does not parse and an unknown name.
    auto operation = m_operations.end();
    if (TpChannelMessage::parse(line, message))
        operation = m_operations.find(message.operation);
    if (operation == m_operations.end()) {
        qoLog::log(kLog, "The channel \"%s\" dropped a message that names no operation of it", m_name.c_str());
        return TpChannelAnswer::kRefused;
    }
    const Handler handler = operation->second; // a handler may remove its operation
    handler(message.argument);
    // Says that the handler returned, not whether its work succeeded.
    return TpChannelAnswer::kTaken;
}

void TpUserChannel::answer(QLocalSocket* socket, TpChannelAnswer::Answer answer)
{
    socket->write(TpChannelAnswer::text(answer));
    socket->write("\n");
    socket->flush();
    // A peer asks one line at a time; answers piling up are never read.
    if (socket->bytesToWrite() > qint64(TpChannelLineReader::kMaxLine)) {
        qoLog::log(kLog, "The channel \"%s\" dropped a peer that does not read its answers", m_name.c_str());
        socket->abort();
        drop(socket);
    }
}

void TpUserChannel::drop(QLocalSocket* socket)
{
    // abort() may already have led here through the disconnected signal; the second call finds no
    // entry and returns.
    if (!m_peers.erase(socket))
        return;
    QObject::disconnect(socket, nullptr, nullptr, nullptr);
    // Deferred, because this may run inside one of the socket's own signals.
    socket->deleteLater();
}
