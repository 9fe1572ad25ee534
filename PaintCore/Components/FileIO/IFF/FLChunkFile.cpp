#include "FLChunkFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int flerrno = 0;

int fail(int error)
{
    flerrno = error;
    return error;
}

uint32_t bigEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

int64_t roundUp(int64_t n, int align) { return (n + align - 1) / align * align; }

FLcontext& current(FLfile* file) { return file->m_contexts.back(); }

bool atTop(const FLfile* file) { return file->m_contexts.size() == 1; }

struct Classified
{
    int error = 0;
    FLkind kind = FL_PLAIN;
    int align = 0; // 0: the group's
};

// The identifier table: the group families in their 2-, 4- and 8-aligned
// spellings, "GEND", and the unsupported "PATH" and "INCL".
Classified classify(uint32_t id)
{
    static const struct
    {
        char prefix[4];
        char classic;
        FLkind kind;
    } families[] = {{"FOR", 'M', FL_FORM}, {"CAT", ' ', FL_CAT}, {"LIS", 'T', FL_LIST}, {"PRO", 'P', FL_PROP}};
    const char c[4] = {char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
    for (const auto& family : families) {
        if (std::memcmp(c, family.prefix, 3) != 0)
            continue;
        if (c[3] == family.classic)
            return {0, family.kind, 2};
        if (c[3] == '4')
            return {0, family.kind, 4};
        if (c[3] == '8')
            return {0, family.kind, 8};
        if (c[3] >= '0' && c[3] <= '9')
            return {FL_ERR_FAMILY, FL_PLAIN, 0};
    }
    if (id == FLid("GEND"))
        return {0, FL_GEND, 4};
    if (id == FLid("PATH") || id == FLid("INCL"))
        return {FL_ERR_UNSUPPORTED, FL_PLAIN, 4};
    return {0, FL_PLAIN, 0};
}

bool isGroup(FLkind kind) { return kind >= FL_FORM && kind <= FL_PROP; }

// The size of a "FRAM", "GRUP" or "SHAP" chunk: the distance, in steps of 2
// bytes, to the next of these identifiers within 4096 bytes.
int32_t sizeFromData(FLfile* file, int64_t room)
{
    unsigned char look[4096];
    const int64_t want = room < int64_t(sizeof look) ? room : int64_t(sizeof look);
    const int64_t got = FLread(file, look, want);
    FLseek(file, -got, 1);
    for (int64_t at = 0; at + 4 <= got; at += 2) {
        const uint32_t id = bigEndian32(look + at);
        if (id == FLid("FRAM") || id == FLid("GRUP") || id == FLid("SHAP"))
            return int32_t(at);
    }
    return int32_t(got);
}

} // namespace

int FLerror() { return flerrno; }

void FLseterror(int error) { flerrno = error; }

FLfile* FLopenRead(const char* path)
{
    if (!path) {
        fail(FL_ERR_NOPATH);
        return nullptr;
    }
    // O_NONBLOCK so that opening a FIFO does not wait for a writer; only a
    // regular file is kept.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd == -1) {
        fail(FL_ERR_OS);
        return nullptr;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        fail(FL_ERR_OS);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        fail(FL_ERR_KIND);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* stream = ::fdopen(fd, "r");
    if (!stream) {
        ::close(fd);
        fail(FL_ERR_OS);
        return nullptr;
    }
    if (status.st_size == 0) {
        std::fclose(stream);
        errno = ENOENT;
        fail(FL_ERR_OS);
        return nullptr;
    }
    FLfile* file = new FLfile;
    file->m_stream = stream;
    file->m_fileSize = int64_t(status.st_size);
    file->m_contexts.reserve(8);
    file->m_contexts.emplace_back();
    return file;
}

int FLclose(FLfile* file)
{
    if (!file)
        return 0;
    const bool closed = std::fclose(file->m_stream) == 0;
    delete file;
    if (!closed) {
        fail(FL_ERR_OS);
        return -1;
    }
    return 0;
}

void FLsetform(FLfile* file, FLformCallback callback) { file->m_form = callback; }

int FLdepth(const FLfile* file) { return int(file->m_contexts.size()) - 1; }

int64_t FLread(FLfile* file, void* buffer, int64_t length)
{
    if (length <= 0)
        return 0;
    size_t got = 0;
    while (got < size_t(length)) {
        const size_t n = std::fread(static_cast<unsigned char*>(buffer) + got, 1, size_t(length) - got, file->m_stream);
        got += n;
        if (n == 0) {
            if (std::ferror(file->m_stream)) {
                if (errno == EINTR) {
                    std::clearerr(file->m_stream);
                    continue;
                }
                fail(FL_ERR_OS);
            }
            break;
        }
    }
    file->m_position += int64_t(got);
    return int64_t(got);
}

int FLseek(FLfile* file, int64_t offset, int whence)
{
    const int64_t target = whence == 0 ? offset : file->m_position + offset;
    if (whence != 0 && whence != 1) {
        fail(FL_ERR_LOGICAL_END);
        return -1;
    }
    if (target == file->m_position)
        return 0;
    if (target < 0 || ::fseeko(file->m_stream, off_t(target), SEEK_SET) != 0) {
        fail(FL_ERR_OS);
        return -1;
    }
    FLcontext& context = current(file);
    if (context.m_begun)
        context.m_consumed += target - file->m_position;
    file->m_position = target;
    return 0;
}

int64_t FLunread(FLfile* file, int64_t length)
{
    FLcontext& context = current(file);
    const int64_t consumed = context.m_consumed;
    if (FLseek(file, -length, 1) != 0)
        return 0;
    context.m_consumed = consumed;
    return length;
}

int64_t FLget(FLfile* file, void* buffer, int64_t length)
{
    FLcontext& context = current(file);
    int64_t left = int64_t(context.m_size) - context.m_consumed;
    if (left < 0)
        left = 0;
    bool over = false;
    if (length > left) {
        length = left;
        over = true;
    }
    const int before = flerrno;
    flerrno = 0;
    const int64_t got = FLread(file, buffer, length);
    context.m_consumed += got;
    if (flerrno == 0) {
        flerrno = before;
        if (over)
            fail(FL_ERR_OVERREAD);
        else if (got < length)
            fail(got == 0 ? FL_ERR_NOTHING : FL_ERR_PARTIAL);
    }
    return got;
}

int FLbgnget(FLfile* file, uint32_t* idOut, int32_t* sizeOut, uint32_t* typeOut)
{
    FLcontext& context = current(file);
    const bool top = atTop(file);
    if (context.m_begun) {
        if (context.m_gendPending)
            return FL_END;
        if (idOut)
            *idOut = context.m_id;
        if (sizeOut)
            *sizeOut = context.m_size;
        if (typeOut)
            *typeOut = context.m_type;
        return isGroup(context.m_kind) ? FL_GROUP : 0;
    }

    // What is left of the group and of the file bounds every item.
    int64_t room = file->m_fileSize - file->m_position;
    if (!top) {
        const int64_t inGroup = context.m_end - file->m_position;
        if (inGroup <= 0)
            return FL_END;
        if (inGroup < 8)
            return fail(FL_ERR_SHORT);
        if (inGroup < room)
            room = inGroup;
    }
    unsigned char header[8];
    if (room < 8 || FLread(file, header, 8) < 8)
        return FL_END;
    const uint32_t id = bigEndian32(header);
    const uint32_t rawSize = bigEndian32(header + 4);
    int32_t size = int32_t(rawSize);
    const bool special = rawSize >= 0x80000000u && rawSize <= 0x80000003u;
    if (size < 0 && !special)
        return fail(top ? FL_ERR_TOP : FL_ERR_SIZE);
    if (size >= 0 && int64_t(size) + 8 > room)
        return fail(FL_ERR_SIZE);

    const Classified item = classify(id);
    if (item.error)
        return fail(item.error);
    if (top && !(item.kind == FL_FORM || item.kind == FL_CAT || item.kind == FL_LIST))
        return fail(FL_ERR_TOP);
    if (item.kind == FL_PROP && context.m_groupKind != FL_LIST)
        return fail(FL_ERR_PROP);

    context.m_begun = true;
    context.m_gendPending = false;
    context.m_kind = item.kind;
    context.m_id = id;
    context.m_size = size;
    context.m_type = 0;
    context.m_itemAlign = item.align > context.m_align ? item.align : context.m_align;
    context.m_itemStart = file->m_position;
    context.m_consumed = 0;

    if (item.kind == FL_PLAIN) {
        if (id == FLid("FRAM") || id == FLid("GRUP") || id == FLid("SHAP"))
            context.m_size = sizeFromData(file, room - 8);
    } else if (isGroup(item.kind)) {
        unsigned char type[4];
        if (size >= 0 && size < 4 && size != 0) {
            context.m_begun = false;
            return fail(FL_ERR_SIZE);
        }
        if (FLread(file, type, 4) < 4) {
            context.m_begun = false;
            return fail(FL_ERR_OVERREAD);
        }
        context.m_type = bigEndian32(type);
        context.m_consumed = 4;
    } else { // "GEND"
        if (!top && context.m_declared) {
            if (file->m_position - context.m_groupStart != context.m_end - context.m_groupStart) {
                context.m_begun = false;
                return fail(FL_ERR_GEND);
            }
        } else if (!top) {
            context.m_end = file->m_position;
        }
        context.m_gendPending = true;
        return FL_END;
    }
    if (idOut)
        *idOut = id;
    if (sizeOut)
        *sizeOut = context.m_size;
    if (typeOut)
        *typeOut = context.m_type;
    return isGroup(item.kind) ? FL_GROUP : 0;
}

int FLendget(FLfile* file)
{
    FLcontext& context = current(file);
    if (!context.m_begun || context.m_kind != FL_PLAIN)
        return 0;
    // A chunk of unknown length cannot be finished on a file.
    if (context.m_size < 0)
        return fail(FL_ERR_UNKNOWN_LENGTH);
    const int64_t end = context.m_itemStart + roundUp(context.m_size, context.m_itemAlign);
    context.m_begun = false;
    const int64_t target = end < file->m_fileSize ? end : file->m_fileSize;
    if (FLseek(file, target, 0) != 0)
        return flerrno;
    return 0;
}

int FLbgnrgroup(FLfile* file, uint32_t* id, uint32_t* type)
{
    int32_t size = 0;
    const int result = FLbgnget(file, id, &size, type);
    if (result == 0)
        return fail(FL_ERR_NOT_GROUP);
    if (result == FL_END && atTop(file))
        flerrno = 0;
    if (result != FL_GROUP)
        return result;
    if (FLdepth(file) >= FL_MAX_DEPTH)
        return fail(FL_ERR_DEPTH);
    const FLcontext& parent = current(file);
    FLcontext child;
    child.m_groupKind = parent.m_kind;
    child.m_align = parent.m_itemAlign;
    child.m_groupStart = parent.m_itemStart;
    // A group of size 0 or of a negative size has no declared length: it
    // ends at its "GEND", and the enclosing group still bounds it.
    child.m_declared = parent.m_size > 0;
    child.m_end = child.m_declared ? parent.m_itemStart + parent.m_size : parent.m_end;
    if (atTop(file) && !child.m_declared)
        child.m_end = file->m_fileSize;
    file->m_contexts.push_back(child);
    return 0;
}

int FLendrgroup(FLfile* file)
{
    if (atTop(file)) {
        current(file).m_begun = false;
        return 0;
    }
    if (!current(file).m_declared) {
        // Read through to the group's "GEND".
        for (;;) {
            uint32_t id = 0, type = 0;
            int32_t size = 0;
            const int result = FLbgnget(file, &id, &size, &type);
            if (result == FL_END)
                break;
            if (result == 0) {
                if (FLendget(file) != 0)
                    return flerrno;
            } else if (result == FL_GROUP) {
                if (FLbgnrgroup(file, &id, &type) != 0 || FLendrgroup(file) != 0)
                    return flerrno;
            } else {
                return result;
            }
        }
    }
    const FLcontext child = current(file);
    file->m_contexts.pop_back();
    FLcontext& parent = current(file);
    parent.m_begun = false;
    int64_t end = child.m_declared ? parent.m_itemStart + roundUp(parent.m_size, parent.m_itemAlign)
                                   : child.m_end;
    if (end > file->m_fileSize)
        end = file->m_fileSize;
    if (FLseek(file, end, 0) != 0)
        return flerrno;
    return 0;
}

namespace {

// One level of the walk; 0 when the level ended.
int walkLevel(FLfile* file)
{
    for (;;) {
        uint32_t id = 0, type = 0;
        int32_t size = 0;
        const int result = FLbgnget(file, &id, &size, &type);
        if (result == FL_END)
            return 0;
        if (result == 0) {
            if (FLendget(file) != 0)
                return flerrno;
            continue;
        }
        if (result != FL_GROUP)
            return result;
        const FLkind kind = current(file).m_kind;
        if (FLbgnrgroup(file, &id, &type) != 0)
            return flerrno;
        if (file->m_form && (kind == FL_FORM || kind == FL_PROP)) {
            const int answer = file->m_form(file, id, type);
            if (answer != 0)
                return answer;
        }
        const int inner = walkLevel(file);
        if (inner != 0)
            return inner;
        if (FLendrgroup(file) != 0)
            return flerrno;
    }
}

} // namespace

int FLparse(FLfile* file)
{
    const int result = walkLevel(file);
    if (result == 0 || result == FL_END)
        return 0;
    if (result == FL_STOP)
        return FL_STOP;
    return fail(result);
}
