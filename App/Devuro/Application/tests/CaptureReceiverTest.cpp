// The screen-capture receiver with a test client in the capture program's
// place: the channel, its peers and its limits, the pasteboard's take-over,
// and the capture's refusals before anything is decoded.

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLocalSocket>
#include <QMimeData>
#include <gtest/gtest.h>
#include <grp.h>
#include <zlib.h>

#include "FuzzDriver.h"
#include "ShellTestSupport.h"
#include "TempTree.h"
#include "TpCanvasLimits.h"
#include "TpChannelMessages.h"
#include "TpCocoaServer.h"
#include "TpMacDevuroTirloImage.h"
#include "TpUserChannel.h"
#include "TpUserChannelClaim.h"

namespace {

const char* const kChannel = "TestChannel";

// 3 x 2: red, green, blue on top; yellow, cyan, magenta below.
QImage asymmetricPicture()
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    // Six different colours, so that a flip, a mirroring or a swap of colour channels changes at
    // least one pixel that the tests read.
    const QRgb colours[6] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                             qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)};
    for (int i = 0; i < 6; ++i)
        picture.setPixel(i % 3, i / 3, colours[i]);
    return picture;
}

QByteArray encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so the result is complete once save returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// A PNG whose header claims width x height and that holds no pixels.
QByteArray pngHeader(uint32_t width, uint32_t height)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray chunk("IHDR");
    // Highest byte first, as PNG stores its numbers: 100000 is 0x000186a0 and goes out as 00 01 86
    // a0.
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk.append(char(value >> shift));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    chunk.append("\x08\x06\x00\x00\x00", 5);
    auto appendWord = [&png](uint32_t word) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.append(char(word >> shift));
    };
    // The length counts the chunk's data only: two sizes of 4 bytes and the 5 bytes after them
    // make 13, without the 4 letters of the type.
    appendWord(13);
    png.append(chunk);
    // The checksum covers type and data but not the length. It has to be right, or a reader could
    // turn the file away as damaged before its size matters.
    appendWord(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()), uInt(chunk.size()))));
    // Both chunks are empty, so their checksums run over the four letters of the type alone.
    for (const char* type : {"IDAT", "IEND"}) {
        appendWord(0);
        png.append(type);
        appendWord(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(type), 4)));
    }
    return png;
}

// Gives the tests the two places a capture program uses, both under run/TestChannel: the socket
// for the notice and the capture folder for the files. A test calls leaveCapture before send,
// because the handler looks for the files as soon as the notice arrives.
class CaptureReceiver : public RuntimeFolder
{
protected:
    std::string pasteboard() const { return path(std::string("run/") + kChannel + "/capture"); }
    std::string socketPath() const { return path(std::string("run/") + kChannel + "/socket"); }

    // A null time writes no text file, and does not remove one that is already there.
    void leaveCapture(const QByteArray& image, const char* time)
    {
        writeFile("run/" + std::string(kChannel) + "/capture/image", image.toStdString());
        if (time)
            writeFile("run/" + std::string(kChannel) + "/capture/text", time);
    }

    // A client in the capture program's place; the event loop runs until the
    // server is done with what it sent (it closed the connection) or done().
    void send(const QByteArray& bytes, const std::function<bool()>& done)
    {
        QLocalSocket client;
        client.connectToServer(QString::fromStdString(socketPath()));
        ASSERT_TRUE(client.waitForConnected(10000));
        client.write(bytes);
        ASSERT_TRUE(client.waitForBytesWritten(10000));
        // The server works on this thread, so nothing sent is handled until this loop runs;
        // connecting and writing succeed before that because the kernel queues them. A connection
        // that stays open ends the wait through done(), one that the server drops through the
        // client's state.
        runEventLoopUntil([&] { return done() || client.state() == QLocalSocket::UnconnectedState; }, 60000);
    }

    // The permission bits of the entry itself, not of a link's target. A missing file gives -1,
    // which fails the exact comparisons and the masked one as well, since -1 & 077 is 077.
    int mode(const std::string& file) const
    {
        struct stat info;
        return lstat(file.c_str(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    }
};

// Follows one capture all the way: files left, notice sent, handler called, picture taken over and
// decoded. The same notice is then sent again with no new files, to show that a capture can be
// taken only once.
TEST_F(CaptureReceiver, ACaptureArrivesOnceAndIsAcknowledged)
{
    TpUserChannel channel(kChannel);
    std::vector<std::unique_ptr<TpMacDevuroTirloImage>> captures;
    // Constructing the image object is what takes the capture over and acknowledges it, so the
    // handler does that at once and keeps the object for the checks.
    TpCocoaServer server(channel, [&](TpCocoaServer& sender) {
        captures.push_back(std::make_unique<TpMacDevuroTirloImage>(sender.pasteboardFolder()));
    });
    ASSERT_TRUE(server.start());
    EXPECT_EQ(server.pasteboardFolder(), pasteboard());
    EXPECT_EQ(mode(pasteboard()), 0700);
    leaveCapture(encoded(asymmetricPicture(), "PNG"), "2024-06-11T10:20:30Z\n");

    send("receiveTirlo\n", [&] { return captures.size() == 1; });
    ASSERT_EQ(captures.size(), 1u);
    TpMacDevuroTirloImage& capture = *captures[0];
    EXPECT_TRUE(capture.isValid());
    EXPECT_EQ(capture.captureDate(), QDateTime(QDate(2024, 6, 11), QTime(10, 20, 30), Qt::UTC));
    qo::Reference<ilVQMemoryImg> image = capture.copyToMemoryImage();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getWidth(), 3);
    ASSERT_EQ(image->getHeight(), 2);
    // Each word holds alpha, blue, green and red from its high byte down. Yellow is full red and
    // green, hence 0xff00ffff; index 5 is the right end of the picture's top row, which is stored
    // last, hence blue.
    const uint32_t* pixels = reinterpret_cast<const uint32_t*>(image->getData());
    EXPECT_EQ(pixels[0], 0xff00ffffu) << "rows bottom-up: yellow first";
    EXPECT_EQ(pixels[5], 0xffff0000u) << "blue last";
    EXPECT_EQ(entryCount("run/" + std::string(kChannel) + "/capture"), 1) << "only the acknowledgement";
    EXPECT_EQ(readFile("run/" + std::string(kChannel) + "/capture/text"), "OK");

    send("receiveTirlo\n", [&] { return captures.size() == 2; });
    ASSERT_EQ(captures.size(), 2u);
    EXPECT_FALSE(captures[1]->isValid()) << "the second notice finds the acknowledgement";
    EXPECT_FALSE(captures[1]->copyToMemoryImage());
    EXPECT_FALSE(captures[1]->copyToClipboard());
}

// A missing or unreadable time costs only the date: in each case the capture is still valid and is
// acknowledged, even where no text file was there to overwrite.
TEST_F(CaptureReceiver, TheCaptureTime)
{
    ASSERT_EQ(mkdir(path("board").c_str(), 0700), 0);
    const struct
    {
        const char* name;
        const char* text; // null: no "text" file
        QDateTime date;
    } cases[] = {
        {"no time", nullptr, QDateTime()},
        {"a time that does not parse", "yesterday", QDateTime()},
        {"the acknowledgement left before", "OK", QDateTime()},
        {"a time with an offset", "2024-06-11T12:20:30+02:00",
         QDateTime(QDate(2024, 6, 11), QTime(10, 20, 30), Qt::UTC)},
        {"a time too long to be one", "2024-06-11T12:20:30+02:00                                                 "
                                      "                                                                          "
                                      "                                                                          "
                                      "                                   x",
         QDateTime()},
    };
    for (const auto& c : cases) {
        // Removes the acknowledgement that the last case left, so that a null text really means no
        // file.
        unlink(path("board/text").c_str());
        writeFile("board/image", encoded(asymmetricPicture(), "BMP").toStdString());
        if (c.text)
            writeFile("board/text", c.text);
        TpMacDevuroTirloImage capture(path("board"));
        EXPECT_TRUE(capture.isValid()) << c.name;
        EXPECT_EQ(capture.captureDate().isValid(), c.date.isValid()) << c.name;
        // 12:20:30 at +02:00 is 10:20:30 UTC, so the case with an offset fails here if the offset
        // is dropped.
        if (c.date.isValid()) {
            EXPECT_EQ(capture.captureDate(), c.date) << c.name;
        }
        EXPECT_EQ(readFile("board/text"), "OK") << c.name;
    }
    EXPECT_EQ(TpDevuroTirloImage::getTirloLayerName(), "Inkmoor Tirlo Layer");
    EXPECT_EQ(TpDevuroTirloImage::getAnnotationLayerName(), "Annotation Layer");
}

// Shows two stages of refusal. A picture file that claims too large a size is taken over but not
// decoded; one that is over the byte cap, no picture or a link is not taken at all, and the
// pasteboard stays as the sender left it.
TEST_F(CaptureReceiver, RefusedBeforeDecoding)
{
    LogCapture log;
    ASSERT_EQ(mkdir(path("board").c_str(), 0700), 0);
    writeFile("board/text", "2024-06-11T10:20:30Z");

    // The file is 57 bytes long and claims ten thousand million pixels, about 40 GB at four bytes
    // each, so the refusal has to come from the header alone.
    writeFile("board/image", pngHeader(100000, 100000).toStdString());
    TpMacDevuroTirloImage huge(path("board"));
    EXPECT_TRUE(huge.isValid()) << "a picture file is taken";
    EXPECT_FALSE(huge.copyToMemoryImage()) << "but not decoded";
    EXPECT_EQ(log.count("its size is 100000x100000"), 1);

    const struct
    {
        const char* name;
        std::function<void()> leave;
        qint64 cap;
    } refusals[] = {
        {"over the file cap", [&] { writeFile("board/image", encoded(asymmetricPicture(), "PNG").toStdString()); },
         16},
        {"not a picture", [&] { writeFile("board/image", "<html>not a picture</html>"); },
         TpMacDevuroTirloImage::kMaxFileBytes},
        {"a symbolic link", [&] { makeLink(path("elsewhere.png"), "board/image"); },
         TpMacDevuroTirloImage::kMaxFileBytes},
    };
    // The link's target is a good picture, so being a link is the only reason left for refusing
    // that case.
    writeFile("elsewhere.png", encoded(asymmetricPicture(), "PNG").toStdString());
    for (const auto& c : refusals) {
        // The previous case's file was put back, and a link cannot be made over an existing name.
        unlink(path("board/image").c_str());
        writeFile("board/text", "2024-06-11T10:20:30Z");
        c.leave();
        TpMacDevuroTirloImage capture(path("board"), c.cap);
        EXPECT_FALSE(capture.isValid()) << c.name;
        EXPECT_TRUE(exists("board/image")) << c.name << ": put back";
        EXPECT_EQ(readFile("board/text"), "2024-06-11T10:20:30Z") << c.name << ": not acknowledged";
        EXPECT_EQ(entryCount("board"), 2) << c.name << ": no private copy left";
    }
    EXPECT_EQ(log.count("is refused: no picture file"), 3);

    // 0755 & 077 is 055, so group and others can get in. The mode is not set back, which is why
    // this check comes last.
    chmod(path("board").c_str(), 0755);
    writeFile("board/image", encoded(asymmetricPicture(), "PNG").toStdString());
    EXPECT_FALSE(TpMacDevuroTirloImage(path("board")).isValid()) << "a pasteboard others may use is not read";
}

TEST_F(CaptureReceiver, TheClipboardGetsTheCaptureUpright)
{
    ASSERT_EQ(mkdir(path("board").c_str(), 0700), 0);
    writeFile("board/image", encoded(asymmetricPicture(), "PNG").toStdString());
    TpMacDevuroTirloImage capture(path("board"));
    ASSERT_TRUE(capture.copyToClipboard());
    // The memory image keeps its rows bottom-up, while a PNG runs top-down: red has to be back at
    // the upper left and magenta at the lower right.
    const QImage shown = QImage::fromData(QGuiApplication::clipboard()->mimeData()->data("image/png"), "PNG");
    ASSERT_EQ(shown.size(), QSize(3, 2));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(2, 1), qRgb(255, 0, 255));
}

TEST_F(CaptureReceiver, OnlyItsOperationsAndShortLinesArePassedOn)
{
    LogCapture log;
    TpUserChannel channel(kChannel);
    double now = 0;
    channel.setClock([&] { return now += 1; }); // a second between lines: no rate limit here
    int notices = 0;
    TpCocoaServer server(channel, [&](TpCocoaServer&) { ++notices; });
    ASSERT_TRUE(server.start());

    // Seven lines go out, and the last one also tells send that those before it were handled. An
    // argument is enough to keep "receiveTirlo now" from being a notice. The escape \x01 ends
    // before the T, which is no hexadecimal digit.
    send("receiveTirlo now\nhello\nupdatePromptResult 3\nupdatePromptResult x\n\nreceive\x01Tirlo\nreceiveTirlo\n",
         [&] { return notices == 1; });
    EXPECT_EQ(notices, 1) << "only the last line is a notice";
    EXPECT_EQ(log.count("names no operation"), 3) << "hello, the empty line and the control character";

    // One byte beyond the limit costs the peer its connection, so the good notice behind the line
    // is lost as well. done() stays false here, which leaves the server's closing as the event
    // that ends the wait.
    QByteArray overlong(TpChannelLineReader::kMaxLine + 1, 'a');
    send(overlong + "\nreceiveTirlo\n", [] { return false; });
    EXPECT_EQ(notices, 1) << "nothing after an overlong line; the server closed the connection";
    EXPECT_EQ(log.count("a line longer than " + std::to_string(TpChannelLineReader::kMaxLine) + " bytes"), 1);

    // The limit does not count the newline: exactly kMaxLine bytes still make a line. It names no
    // operation, but the connection lives on and the notice after it arrives.
    send(QByteArray(TpChannelLineReader::kMaxLine, 'b') + "\nreceiveTirlo\n", [&] { return notices == 2; });
    EXPECT_EQ(notices, 2) << "a line of the largest length is read";

    server.stop();
    EXPECT_FALSE(channel.isListening()) << "the channel the server opened closes with it";
}

TEST_F(CaptureReceiver, ABurstOfNoticesIsCutOff)
{
    LogCapture log;
    TpUserChannel channel(kChannel);
    // The first ten lines come within one second, the eleventh later.
    int readings = 0;
    // The channel reads the clock once for each line, so readings also counts the lines handled
    // and ends the wait below at 11.
    channel.setClock([&] { return readings++ < 10 ? 0.0 : 1.5; });
    int notices = 0;
    TpCocoaServer server(channel, [&](TpCocoaServer&) { ++notices; });
    ASSERT_TRUE(server.start());
    QByteArray burst;
    for (int i = 0; i < 11; ++i)
        burst += "receiveTirlo\n";
    send(burst, [&] { return readings == 11; });
    EXPECT_EQ(notices, TpUserChannel::kMaxMessagesPerSecond + 1);
    EXPECT_EQ(log.count("more than 4 a second"), 1) << "a flood is logged once";
}

TEST_F(CaptureReceiver, OneServerAtATimeInAPrivateFolder)
{
    LogCapture log;
    TpUserChannel first(kChannel);
    ASSERT_TRUE(first.listen());
    EXPECT_EQ(first.folder(), path(std::string("run/") + kChannel));
    EXPECT_EQ(mode(first.folder()), 0700);
    EXPECT_EQ(mode(socketPath()) & 077, 0);

    TpUserChannel second(kChannel);
    // The handler may be null because no notice is sent in this test.
    TpCocoaServer server(second, nullptr);
    EXPECT_FALSE(server.start());
    EXPECT_FALSE(server.isStarted());
    EXPECT_EQ(log.count("is served by another program already"), 1);

    // The closed server's socket file is still in the folder, so the next one has to get past an
    // old file of the same name.
    first.close();
    EXPECT_TRUE(server.start()) << "once the first has gone (its socket left behind)";
}

// The program takes the channel's claim before it serves and keeps it past
// the channel's close: no other server comes in between.
TEST_F(CaptureReceiver, AClaimTakenBeforeKeepsTheChannelPastItsClose)
{
    LogCapture log;
    TpUserChannelClaim claim = TpUserChannelClaim::take(kChannel);
    ASSERT_TRUE(claim.isHeld());
    // Rules out a lock that belongs to the process as a whole, such as fcntl's classic record
    // locks, which would simply be granted a second time here.
    EXPECT_EQ(TpUserChannelClaim::take(kChannel).state(), TpUserChannelClaim::kHeldElsewhere)
        << "a second lock in this process counts as another program's";
    TpUserChannel channel(kChannel);
    ASSERT_TRUE(channel.listen(claim));
    EXPECT_EQ(channel.folder(), path(std::string("run/") + kChannel));
    // A channel that was lent a claim does not give it up on closing. The claim stays with the
    // caller, so the other channel is refused until release().
    channel.close();
    EXPECT_TRUE(claim.isHeld());
    TpUserChannel other(kChannel);
    EXPECT_FALSE(other.listen());
    EXPECT_EQ(log.count("is served by another program already"), 1);

    claim.release();
    // Tried before the other channel listens, so that the refusal comes from the released claim
    // and not from a rival that holds the channel.
    EXPECT_FALSE(channel.listen(claim)) << "a claim released serves nothing";
    EXPECT_TRUE(other.listen()) << "once the program's claim went";
}

// A peer that greets first is answered, line by line, once each was handled;
// any other peer (the capture program) is never written to.  One that leaves
// its answers unread is dropped before they pile up.
TEST_F(CaptureReceiver, APeerThatGreetsIsAnsweredLineByLine)
{
    LogCapture log;
    TpUserChannel channel(kChannel);
    int readings = 0;
    channel.setClock([&] { return readings++ < 5 ? 0.0 : 1.5; }); // the sixth line a second later
    int notices = 0;
    TpCocoaServer server(channel, [&](TpCocoaServer&) { ++notices; });
    ASSERT_TRUE(server.start());

    // Plain sockets in place of send(), because this test has to read the answers itself, or leave
    // them unread on purpose.
    auto connected = [&] {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath().c_str());
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    };
    // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE would
    // end the test program.
    auto sendAll = [](int fd, const std::string& bytes) {
        EXPECT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    };
    // What came back once the loop has run until the peer had so much, or
    // the server closed it.
    auto received = [](int fd, size_t until) {
        std::string bytes;
        runEventLoopUntil([&] {
            char chunk[256];
            ssize_t n;
            // Reads without waiting, so that the event loop can serve the channel between two
            // tries. A result of 0 means the server closed the connection; EAGAIN means only that
            // nothing has come yet, and the loop goes on.
            while ((n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT)) > 0)
                bytes.append(chunk, size_t(n));
            return bytes.size() >= until || n == 0 || (n < 0 && errno != EAGAIN);
        }, 60000);
        return bytes;
    };

    const int greeted = connected();
    // The greeting takes no clock reading, so the six lines after it get readings 1 to 6. The
    // first four use up the limit of 4, the second hello among them although it is refused. The
    // fifth is answered busy, and the sixth passes at 1.5. Of five notices sent, four arrive.
    sendAll(greeted, "hello\nreceiveTirlo\nhello\nreceiveTirlo\nreceiveTirlo\nreceiveTirlo\nreceiveTirlo\n");
    const std::string answers = "ok\nok\nno\nok\nok\nbusy\nok\n";
    EXPECT_EQ(received(greeted, answers.size()), answers)
        << "the greeting counts once, first; later it is no operation; the rate's answer is busy";
    EXPECT_EQ(notices, 4);
    close(greeted);

    const int plain = connected();
    sendAll(plain, "receiveTirlo\nhello\n");
    // The log count is 2 because the greeted peer's second hello made the first of these lines.
    runEventLoopUntil([&] { return notices == 5 && log.count("names no operation") == 2; }, 60000);
    char byte;
    // An open connection with nothing waiting gives -1; a byte written would give 1 and a closed
    // connection 0.
    EXPECT_EQ(recv(plain, &byte, 1, MSG_DONTWAIT), -1) << "nothing written to a peer that did not greet";
    close(plain);

    // Lines that are all turned away, more than both ends' buffers hold of
    // their answers, which are never read.  Sent from a thread while this
    // one serves, until the channel drops the peer.
    const int deaf = connected();
    const size_t lines = 200000;
    std::string flood = "hello\n";
    for (size_t i = 0; i < lines; ++i)
        flood += "x\n";
    // Sending from this thread would block once the buffers are full, with nobody left to run the
    // server. When the channel drops the peer the blocked send fails, and join can return.
    std::thread sender([&] { ::send(deaf, flood.data(), flood.size(), MSG_NOSIGNAL); });
    runEventLoopUntil([&] { return log.count("does not read its answers") == 1; }, 60000);
    sender.join();
    EXPECT_EQ(log.count("does not read its answers"), 1);
    // The shortest answers, "ok" and "no" with their newline, take 3 bytes, so answering each line
    // would give more than 600000. SIZE_MAX is out of reach, which makes received read until the
    // connection ends.
    EXPECT_LT(received(deaf, SIZE_MAX).size(), 3 * lines) << "dropped before every answer was written";
    close(deaf);
}

// Each case spoils the runtime folder in one way and expects one log line with the reason and no
// channel folder left behind.
TEST_F(CaptureReceiver, AnUnusableRuntimeFolderStartsNothing)
{
    const struct
    {
        const char* name;
        std::function<void()> spoil;
        const char* logged;
    } cases[] = {
        {"unset", [] { unsetenv("XDG_RUNTIME_DIR"); }, "XDG_RUNTIME_DIR is not set"},
        {"a file", [this] { writeFile("file", "x"); setenv("XDG_RUNTIME_DIR", path("file").c_str(), 1); },
         "it is no folder"},
        {"open to others", [this] { chmod(path("run").c_str(), 0755); }, "others may use it"},
        {"a symbolic link", [this] { makeLink(path("run"), "link"); setenv("XDG_RUNTIME_DIR", path("link").c_str(), 1); },
         "it is a symbolic link"},
        {"another user's", [this] { chown(path("run").c_str(), 65534, 65534); }, "another user owns it"},
        {"so deep that no socket address holds the path",
         [this] {
             // 100 letters, "/TestChannel" and "/socket" make 119 characters even without the path
             // before them, more than the 108 bytes Linux has for a socket address. The folder
             // itself is legal and private, so its length is the only objection.
             const std::string deep = path("run/" + std::string(100, 'd'));
             mkdir(deep.c_str(), 0700);
             setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
         },
         "is too long"},
    };
    for (const auto& c : cases) {
        if (std::string(c.name) == "another user's" && geteuid() != 0)
            continue; // only root can give the folder away
        // The cases share one folder, so the mode, the variable and the link of the previous case
        // are undone before the next one spoils something.
        chmod(path("run").c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", path("run").c_str(), 1);
        unlink(path("link").c_str());
        c.spoil();
        // Made anew for each case, so that a count of 1 belongs to this case alone.
        LogCapture log;
        TpUserChannel channel(kChannel);
        TpCocoaServer server(channel, nullptr);
        EXPECT_FALSE(server.start()) << c.name;
        EXPECT_EQ(log.count(c.logged), 1) << c.name;
        EXPECT_FALSE(exists(std::string("run/") + kChannel)) << c.name;
        // Takes the folder back after the case that gave it to user 65534; in the others the owner
        // is unchanged.
        chown(path("run").c_str(), geteuid(), getegid());
    }
}

// A child that becomes another user connects through a folder opened for the
// purpose; the peer check drops it unread.
TEST_F(CaptureReceiver, APeerOfAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "switching users needs root";
    LogCapture log;
    TpUserChannel channel(kChannel);
    int notices = 0;
    TpCocoaServer server(channel, [&](TpCocoaServer&) { ++notices; });
    ASSERT_TRUE(server.start());
    // To connect, the other user needs search permission on the folders above the socket and write
    // permission on the socket; otherwise the child would exit with 2 and the peer check would go
    // untested. This has to follow start(), which refuses a runtime folder that is open to others.
    chmod(m_root.c_str(), 0711);
    chmod(path("run").c_str(), 0711);
    chmod(channel.folder().c_str(), 0711);
    chmod(socketPath().c_str(), 0777);

    const std::string socketName = socketPath();
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The order matters: once setuid has given up root, the calls that change the groups would
        // be refused. _exit leaves without running the exit handlers copied from the test program.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketName.c_str());
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            _exit(2);
        // The server may have dropped the connection already: no SIGPIPE.
        const char notice[] = "receiveTirlo\n";
        (void)!::send(fd, notice, sizeof notice - 1, MSG_NOSIGNAL);
        char byte;
        // Returns 0 or -1 once the server has dropped the connection, and both end the loop. If
        // the server kept the connection, the child would stay here until the parent's wait ran
        // out.
        while (read(fd, &byte, 1) > 0) {
        }
        _exit(0); // the server closed the connection (or reset it)
    }
    // Stays -1 when the child does not end in time. Its low seven bits are all set, so WIFEXITED
    // is false and the test fails.
    int status = -1;
    // The server lives in the parent, so the parent polls with WNOHANG while its loop runs. A
    // blocking waitpid would stop the server, and the child would wait for it without end.
    runEventLoopUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, 60000);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not refused, 2: could not connect, 3: could not switch";
    EXPECT_EQ(notices, 0) << "the connection was dropped before anything of it was read";
    EXPECT_EQ(log.count("refused a peer of another user"), 1);
}

// Mutated lines through the message reader: every line taken is within the
// bound, and every message parsed is a plain name with a printable argument.
TEST(CaptureChannelFuzz, TheMessageReader)
{
    // The seeds start the mutations near the reader's branches: a plain notice, a line with an
    // argument and an unfinished tail, and text ten bytes over the limit.
    const std::vector<FuzzBytes> seeds = {
        FuzzBytes{'r', 'e', 'c', 'e', 'i', 'v', 'e', 'T', 'i', 'r', 'l', 'o', '\n'},
        FuzzBytes{'u', 'p', 'd', 'a', 't', 'e', 'P', 'r', 'o', 'm', 'p', 't', 'R', 'e', 's', 'u', 'l', 't', ' ',
                  '3', '\n', 'x'},
        FuzzBytes(TpChannelLineReader::kMaxLine + 10, 'a'),
    };
    FuzzOptions options;
    options.seconds = fuzzSeconds(1);
    runFuzz(seeds, [](const FuzzBytes& bytes) {
        TpChannelLineReader reader;
        std::vector<std::string> lines;
        // In two pieces, as a socket may deliver them.
        const size_t half = bytes.size() / 2;
        // The && stops at the first failure, so a reader that gave up in the first half gets no
        // more bytes. Lines completed before the failure are still in lines and are checked as
        // well.
        const bool whole = reader.take(reinterpret_cast<const char*>(bytes.data()), half, lines) &&
                           reader.take(reinterpret_cast<const char*>(bytes.data()) + half, bytes.size() - half, lines);
        for (const std::string& line : lines) {
            ASSERT_LE(line.size(), TpChannelLineReader::kMaxLine);
            TpChannelMessage message;
            if (!TpChannelMessage::parse(line, message))
                continue;
            ASSERT_FALSE(message.operation.empty());
            for (char c : message.operation)
                ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
            // As unsigned char, bytes from 0x80 up count as 128 to 255 and pass, so UTF-8 text is
            // allowed; only the control characters are ruled out.
            for (unsigned char c : message.argument)
                ASSERT_TRUE(c >= 0x20 && c != 0x7f);
        }
        // A reader counts as spoiled exactly when one of its take calls failed.
        ASSERT_EQ(whole, !reader.spoiled());
    }, options);
}

// Mutated pictures and time texts through the capture reader: no crash, no
// hang, and a decoded picture is always within the limits.
TEST_F(CaptureReceiver, FuzzedCaptures)
{
    ASSERT_EQ(mkdir(path("board").c_str(), 0700), 0);
    QImage larger(17, 9, QImage::Format_ARGB32);
    larger.fill(qRgba(10, 200, 30, 128));
    std::vector<FuzzBytes> seeds;
    // One picture in each of four formats, and a header that claims 40000 by 2: very wide, yet
    // only 80000 pixels in all.
    for (const QByteArray& bytes : {encoded(asymmetricPicture(), "PNG"), encoded(larger, "BMP"),
                                    encoded(larger, "GIF"), encoded(larger, "JPG"), pngHeader(40000, 2)})
        seeds.push_back(FuzzBytes(bytes.begin(), bytes.end()));
    const std::string time = "2024-06-11T10:20:30.123+02:00";
    seeds.push_back(FuzzBytes(time.begin(), time.end()));
    FuzzOptions options;
    options.seconds = fuzzSeconds(2);
    options.hangFile = path("hang.bin");
    LogCapture quiet;
    runFuzz(seeds, [&](const FuzzBytes& bytes) {
        const std::string content(bytes.begin(), bytes.end());
        // The same bytes serve as picture and as time, so each input goes to both readers.
        writeFile("board/image", content);
        writeFile("board/text", content);
        TpMacDevuroTirloImage capture(path("board"));
        // Getting no image is an accepted outcome for a damaged file; only the size of one that
        // was decoded is judged.
        if (qo::Reference<ilVQMemoryImg> image = capture.copyToMemoryImage()) {
            ASSERT_TRUE(TpCanvasLimits::fits(image->getWidth(), image->getHeight()));
        }
    }, options);
}

} // namespace
