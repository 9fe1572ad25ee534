/*
 * Takes a waiting capture out of a folder on construction and decodes it later on request. The
 * constructor runs take, which claims the image file by renaming it, reads and probes it, keeps
 * the undecoded bytes in m_image and then answers through the text file. copyToMemoryImage decodes
 * those bytes anew at each call, and copyToClipboard hands its result to the shared TpClipboard.
 * An empty m_image is the one sign that nothing was taken.
 */
#include "TpMacDevuroTirloImage.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QImageReader>

#include "TpCanvasLimits.h"
#include "TpClipboard.h"
#include "TpOutsideXMLFile.h"
#include "TpPrivateFolder.h"
#include "ilSmartImage.h"
#include "qoFileMoveNoReplace.h"
#include "qoLog.h"
#include "qoPathText.h"
#include "qoQuickTimeImageIOQt.h"

namespace {

const char* const kLog = TpOutsideXMLFile::kLogCategory;
// The longest time text read; an ISO 8601 time is some 30 bytes.
const qint64 kMaxTextBytes = 256;

// The regular file's bytes, when there are at most limit of them.
bool readRegularFile(const std::string& path, qint64 limit, QByteArray& bytes)
{
    // O_NOFOLLOW refuses a symbolic link as the last path component, and O_NONBLOCK keeps the open
    // from waiting on a FIFO without a writer. The fstat below works on the open descriptor, so it
    // judges the very file that is read.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    bool fine = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= limit;
    if (fine) {
        bytes.resize(int(info.st_size));
        qint64 done = 0;
        // read may deliver less than asked, so the loop runs until the size fstat gave is reached.
        // EINTR tries again; another error or an early end of file fails the whole read. An empty
        // file succeeds with no bytes.
        while (fine && done < info.st_size) {
            const ssize_t got = read(fd, bytes.data() + done, size_t(info.st_size - done));
            if (got < 0 && errno == EINTR)
                continue;
            fine = got > 0;
            done += got > 0 ? got : 0;
        }
    }
    close(fd);
    return fine;
}

// A new empty file of a private name in the folder; empty when none.
std::string privateName(const std::string& folder, const char* stem)
{
    // mkostemp replaces the six X's in place and creates the file, so the name is reserved until a
    // rename puts the real file over it.
    std::string name = folder + "/." + stem + "-XXXXXX";
    const int fd = mkostemp(&name[0], O_CLOEXEC);
    if (fd < 0)
        return std::string();
    close(fd);
    return name;
}

bool isReadablePicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Only asks whether a reader recognises the data; a picture damaged further on passes here and
    // fails in copyToMemoryImage.
    return reader.canRead();
}

} // namespace

TpMacDevuroTirloImage::TpMacDevuroTirloImage(const std::string& pasteboardFolder, qint64 maxFileBytes)
{
    take(pasteboardFolder, maxFileBytes);
}

void TpMacDevuroTirloImage::take(const std::string& folder, qint64 maxFileBytes)
{
    const std::string problem = TpPrivateFolder::whyNotPrivate(folder);
    if (!problem.empty()) {
        qoLog::log(kLog, "No capture is taken from %s: %s", folder.c_str(), problem.c_str());
        return;
    }
    const std::string image = folder + "/image";
    const std::string taken = privateName(folder, "taking");
    if (taken.empty())
        return;
    if (rename(image.c_str(), taken.c_str()) != 0) {
        unlink(taken.c_str()); // no capture waits
        return;
    }
    QByteArray bytes;
    if (!readRegularFile(taken, maxFileBytes, bytes) || !isReadablePicture(bytes)) {
        qoLog::log(kLog, "The capture in %s is refused: no picture file of at most %lld bytes", folder.c_str(),
                   static_cast<long long>(maxFileBytes));
        // Back where it was, unless a new capture arrived meanwhile.
        if (qoOS::moveFileNoReplace(qoOS::fromUTF8(taken.c_str()), qoOS::fromUTF8(image.c_str())).code() != 0)
            unlink(taken.c_str());
        return;
    }
    // From here on the capture lives only in m_image. Trouble with the time or the acknowledgement
    // below does not undo it.
    unlink(taken.c_str());
    m_image = bytes;

    const std::string text = folder + "/text";
    QByteArray time;
    // The time must be read before the acknowledgement replaces this file. A missing or oversized
    // text leaves m_date invalid, and trimmed() lets a time ending in a newline parse.
    if (readRegularFile(text, kMaxTextBytes, time)) {
        const QDateTime date = QDateTime::fromString(QString::fromUtf8(time).trimmed(), Qt::ISODate);
        if (date.isValid())
            m_date = date;
    }

    // "OK" goes into a private file that is then renamed over "text", so whoever reads "text" sees
    // the old contents or the whole answer, not a half-written one.
    const std::string acknowledgement = privateName(folder, "text");
    if (acknowledgement.empty())
        return;
    const int fd = open(acknowledgement.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    const bool written = fd >= 0 && write(fd, "OK", 2) == 2;
    if (fd >= 0)
        close(fd);
    if (!written || rename(acknowledgement.c_str(), text.c_str()) != 0)
        unlink(acknowledgement.c_str());
}

qo::Reference<ilVQMemoryImg> TpMacDevuroTirloImage::copyToMemoryImage()
{
    if (m_image.isEmpty())
        return nullptr;
    QBuffer buffer;
    buffer.setData(m_image);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || !TpCanvasLimits::fits(size.width(), size.height())) {
        qoLog::log(kLog, "The capture is refused: its size is %dx%d", size.width(), size.height());
        return nullptr;
    }
    const QImage picture = reader.read();
    if (picture.isNull() || picture.size() != size) {
        qoLog::log(kLog, "The capture does not decode: %s", reader.errorString().toUtf8().constData());
        return nullptr;
    }
    return qoQuickTimeImageIOQt::toIlVQMemoryImg(picture);
}

bool TpMacDevuroTirloImage::copyToClipboard()
{
    qo::Reference<ilVQMemoryImg> flat = copyToMemoryImage();
    if (!flat)
        return false;
    qo::Reference<ilSmartImage> image(new ilSmartImage(flat.get(), 0, 0, 0, -1));
    return TpClipboard::theOne().copyImgToClipboard(*image, ilSize(flat->getWidth(), flat->getHeight(), 1, 4));
}
