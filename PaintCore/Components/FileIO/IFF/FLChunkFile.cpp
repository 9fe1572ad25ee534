/*
 * Walks nested chunk data on a stdio stream and tracks the position itself, so that an item's size
 * can be checked against its group and the file. An FLcontext holds one level: FLbgnget reads an
 * item's header into the current one, FLendget skips past a plain chunk, and FLnewcontext and
 * FLendrgroup step into and out of a group. FLparse runs these calls recursively. An item has to
 * be begun before FLget can read it, and ended before the next can begin. Failures go to the last
 * error, which the whole process shares, as it does the open-file list and the context pool.
 */
#include "FLChunkFile.h"

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every file open for reading, newest first.
FLlist openFiles;
// Contexts of groups left, for the next groups entered; they live until the
// process ends, chained through their parent links.
FLcontext* contextPool = nullptr;

// Records the error and returns it, so that a caller can report and leave in one statement.
int fail(int error)
{
    FLseterror(error);
    return error;
}

// The system refused: its number, or EIO when it gave none.
int failOs(int number)
{
    FLsetoserror(number != 0 ? number : EIO);
    return FL_ERR_OS;
}

uint32_t bigEndian32(const unsigned char* p)
{
    // The casts come before the shifts: a byte of 0x80 or more would otherwise be promoted to int
    // and shifted into its sign bit.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Expects n not negative. With align 2, 5 gives (5 + 1) / 2 * 2 = 6, and 4 stays 4.
int64_t roundUp(int64_t n, int align) { return (n + align - 1) / align * align; }

// The file's own level is a member of the record, so comparing addresses tells it from a context
// of the pool.
bool atTop(const FLfile* file) { return file->m_context == &file->m_own; }

// Relies on the group kinds standing together in FLkind, from FL_FORM to FL_PROP; a new kind
// placed between them would count as a group.
bool isGroup(FLkind kind) { return kind >= FL_FORM && kind <= FL_PROP; }

// What an identifier means; the kind and alignment count only when error is 0.
struct Classified
{
    int error = 0;
    FLkind kind = FL_PLAIN;
    int align = 0; // 0: the group's
};

// The identifier table: the group families in their 2-, 4- and 8-aligned
// spellings (properties only inside a group), "GEND", and the unsupported
// "PATH" and "INCL".
Classified classify(uint32_t id, bool top)
{
    static const struct
    {
        char prefix[4];
        char classic;
        FLkind kind;
    } families[] = {{"LIS", 'T', FL_LIST}, {"FOR", 'M', FL_FORM}, {"CAT", ' ', FL_CAT}, {"PRO", 'P', FL_PROP}};
    const char c[4] = {char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
    // "FOR4" matches the prefix "FOR" and the digit 4, giving FL_FORM aligned to 4. At the top
    // level a property identifier is passed over and comes out plain, which FLsetid then refuses
    // there.
    for (const auto& family : families) {
        if (std::memcmp(c, family.prefix, 3) != 0 || (top && family.kind == FL_PROP))
            continue;
        if (c[3] == family.classic)
            return {0, family.kind, 2};
        if (c[3] == '4')
            return {0, family.kind, 4};
        if (c[3] == '8')
            return {0, family.kind, 8};
        // Only a digit makes the spelling an error: "FOR5" fails, while "FORX" falls through and
        // is a plain chunk.
        if (c[3] >= '0' && c[3] <= '9')
            return {FL_ERR_FAMILY, FL_PLAIN, 0};
    }
    if (id == FLid("GEND"))
        return {0, FL_GEND, 4};
    if (id == FLid("PATH") || id == FLid("INCL"))
        return {0, FL_INCLUDE, 4};
    return {0, FL_PLAIN, 0};
}

// What is left of the current group and of the file from the position on.
int64_t room(const FLfile* file)
{
    const int64_t inFile = file->m_fileSize - file->m_position;
    // The file's own level keeps m_end at INT64_MAX, so the file size alone bounds it.
    if (atTop(file))
        return inFile;
    // The padding after a group's last chunk can carry the position past m_end, so this may be
    // negative.
    const int64_t inGroup = file->m_context->m_end - file->m_position;
    return inGroup < inFile ? inGroup : inFile;
}

// The size of a "FRAM", "GRUP" or "SHAP" chunk whose data starts at the
// position: the distance, in steps of 2 bytes, to the next of these
// identifiers within 4096 bytes.  A look ahead, not a read of the item.
int32_t sizeFromData(FLfile* file, int64_t left)
{
    unsigned char look[4096];
    const int64_t want = left < int64_t(sizeof look) ? left : int64_t(sizeof look);
    // FLread leaves the consumed count alone, but FLseek lowers it when an item is begun; putting
    // it back makes the look leave no trace.
    const int64_t consumed = file->m_context->m_consumed;
    const int64_t got = FLread(file, look, want);
    FLseek(file, -got, 1);
    file->m_context->m_consumed = consumed;
    // An identifier found 10 bytes in makes the size 10.
    for (int64_t at = 0; at + 4 <= got; at += 2) {
        const uint32_t id = bigEndian32(look + at);
        if (id == FLid("FRAM") || id == FLid("GRUP") || id == FLid("SHAP"))
            return int32_t(at);
    }
    // With no identifier ahead, the item takes all that was looked at, 4096 bytes at most.
    return int32_t(got);
}

// The scratch buffer grown to hold length bytes (never empty).
unsigned char* scratch(FLfile* file, int64_t length)
{
    // The block is on no memory list, so FLclose frees it separately. FLgrow does not keep the old
    // bytes when it replaces the block, and if that fails the old block is gone and m_scratch is
    // null.
    file->m_scratch = static_cast<unsigned char*>(FLgrow(file->m_scratch, length > 0 ? length : 1, nullptr));
    return file->m_scratch;
}

} // namespace

FLfile* FLopenRead(const char* path, size_t recordSize)
{
    if (!path) {
        fail(FL_ERR_NOPATH);
        return nullptr;
    }
    // O_NONBLOCK so that opening a FIFO does not wait for a writer; only a
    // regular file is kept.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd == -1) {
        failOs(errno);
        return nullptr;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        // Saved first, since close may change errno.
        const int number = errno;
        ::close(fd);
        failOs(number);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        fail(FL_ERR_KIND);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From here the stream owns the descriptor, so later failures call fclose and must not close
    // it again.
    std::FILE* stream = ::fdopen(fd, "r");
    if (!stream) {
        const int number = errno;
        ::close(fd);
        failOs(number);
        return nullptr;
    }
    // An empty file is reported as if it did not exist.
    if (status.st_size == 0) {
        std::fclose(stream);
        failOs(ENOENT);
        return nullptr;
    }
    // calloc zeroes the caller's extra bytes behind the FLfile; the placement new then sets up
    // only the FLfile itself.
    void* memory = std::calloc(1, recordSize < sizeof(FLfile) ? sizeof(FLfile) : recordSize);
    FLfile* file = memory ? new (memory) FLfile : nullptr;
    if (!file || !FLinitnode(&file->m_node, 0, path)) {
        std::fclose(stream);
        std::free(memory);
        fail(FL_ERR_MEMORY);
        return nullptr;
    }
    // Linked only after the last step that can fail, so the failure paths above have nothing to
    // unlink.
    FLheadnode(&openFiles, &file->m_node);
    FLinitmkey(&file->m_memory);
    file->m_own.m_memory = &file->m_memory;
    file->m_context = &file->m_own;
    file->m_stream = stream;
    file->m_fileSize = int64_t(status.st_size);
    return file;
}

int FLclose(FLfile* file)
{
    if (!file)
        return 0;
    // Contexts go back to the pool while the record still exists, since the walk down ends at the
    // level embedded in it.
    while (!atTop(file))
        FLfreecontext(file);
    const bool closed = std::fclose(file->m_stream) == 0;
    // Read at once, before the calls that free memory can change errno.
    const int number = errno;
    FLclean(&file->m_memory);
    FLfree(file->m_scratch);
    FLdelnode(&file->m_node);
    std::free(file->m_node.m_name);
    // The record was built by placement new in calloc memory, so it is destroyed by hand and then
    // freed; delete would not match.
    file->~FLfile();
    std::free(file);
    // The record is gone by now, so even after -1 the pointer must not be used or closed again.
    if (!closed) {
        failOs(number);
        return -1;
    }
    return 0;
}

void FLsetform(FLfile* file, FLformCallback callback) { file->m_form = callback; }

int FLdepth(const FLfile* file)
{
    int depth = 0;
    for (const FLcontext* context = file->m_context; context->m_parent; context = context->m_parent)
        ++depth;
    return depth;
}

// Repeats fread until the length is met, the file ends or the system fails, and advances the
// position by what arrived, even after a failure. The consumed count is left to the caller: FLget
// adds to it, header reads do not.
int64_t FLread(FLfile* file, void* buffer, int64_t length)
{
    if (length <= 0)
        return 0;
    FLpushoserror();
    int failure = 0;
    size_t got = 0;
    while (got < size_t(length)) {
        const size_t n = std::fread(static_cast<unsigned char*>(buffer) + got, 1, size_t(length) - got, file->m_stream);
        got += n;
        if (n == 0) {
            if (std::ferror(file->m_stream)) {
                // An interrupted read is tried again; the stream's error flag has to be cleared
                // first, or ferror would still report it after a later read that gets nothing.
                if (errno == EINTR) {
                    std::clearerr(file->m_stream);
                    errno = 0;
                    continue;
                }
                failure = errno != 0 ? errno : EIO;
            }
            break;
        }
    }
    // Only the loop's own failure outlives it; else the caller's number is back.
    errno = 0;
    // This sets errno again, so the pop below sees a number of the loop's own and keeps it.
    if (failure)
        FLsetoserror(failure);
    FLpoposerror();
    file->m_position += int64_t(got);
    return int64_t(got);
}

int FLseek(FLfile* file, int64_t offset, int whence)
{
    if (whence != 0 && whence != 1) {
        fail(FL_ERR_LOGICAL_END);
        return -1;
    }
    if (whence == 1 ? offset == 0 : offset == file->m_position)
        return 0;
    // The position stays within the file, and within the item begun: a move
    // is measured against those bounds before it is made, so nothing
    // overflows and the consumed count stays within the item.
    const FLcontext& current = *file->m_context;
    // An item starting at 100 with size 20 allows positions 100 to 120; from 110 a relative move
    // may be -10 to 10. An item of unknown length is bounded above by the file alone.
    int64_t first = 0, last = file->m_fileSize;
    if (current.m_begun) {
        first = std::max(first, current.m_itemStart);
        if (current.m_size >= 0)
            last = std::min(last, current.m_itemStart + int64_t(current.m_size));
    }
    const int64_t from = whence == 0 ? 0 : file->m_position;
    if (offset < first - from || offset > last - from) {
        fail(offset < first - from ? FL_ERR_BACKWARD : FL_ERR_OVERREAD);
        return -1;
    }
    const int64_t target = from + offset;
    if (::fseeko(file->m_stream, off_t(target), SEEK_SET) != 0) {
        failOs(errno);
        return -1;
    }
    FLcontext& context = *file->m_context;
    // The count follows the move, so a skip forward uses up the item just as FLget does.
    if (context.m_begun)
        context.m_consumed = std::clamp<int64_t>(context.m_consumed + (target - file->m_position), 0, file->m_fileSize);
    file->m_position = target;
    return 0;
}

int64_t FLunread(FLfile* file, int64_t length)
{
    if (length < 0) {
        fail(FL_ERR_SIZE);
        return 0;
    }
    FLcontext& context = *file->m_context;
    // Kept because FLseek lowers the count with the move. An FLread had not raised it, so for
    // bytes fetched that way the old count is the right one.
    const int64_t consumed = context.m_consumed;
    if (FLseek(file, -length, 1) != 0)
        return 0;
    context.m_consumed = consumed;
    return length;
}

int64_t FLget(FLfile* file, void* buffer, int64_t length)
{
    FLcontext& context = *file->m_context;
    // An item of unknown length has a negative size, so nothing is left here and a request for any
    // bytes ends as FL_ERR_OVERREAD.
    int64_t left = int64_t(context.m_size) - context.m_consumed;
    if (left < 0)
        left = 0;
    bool over = false;
    // With 10 bytes in the item and 4 consumed, a request for 8 reads 6 and reports
    // FL_ERR_OVERREAD.
    if (length > left) {
        length = left;
        over = true;
    }
    // The last error is cleared so that a failure inside FLread can be told apart, and the earlier
    // one is put back when there was none.
    const int before = FLerror();
    FLseterror(0);
    const int64_t got = FLread(file, buffer, length);
    context.m_consumed += got;
    if (FLerror() == 0) {
        FLseterror(before);
        if (over)
            fail(FL_ERR_OVERREAD);
        else if (got < length)
            fail(got == 0 ? FL_ERR_NOTHING : FL_ERR_PARTIAL);
    }
    return got;
}

int FLsetid(FLfile* file, uint32_t id, int32_t size)
{
    FLcontext& context = *file->m_context;
    const bool top = atTop(file);
    const Classified item = classify(id, top);
    if (item.error)
        return fail(item.error);
    // Both refusals come before the context is written, so it still describes the previous item.
    if (top && !(item.kind == FL_FORM || item.kind == FL_CAT || item.kind == FL_LIST))
        return fail(FL_ERR_TOP);
    context.m_kind = item.kind;
    context.m_id = id;
    context.m_size = size;
    // Alignment only grows inwards: a "FORM" inside a "FOR8" is padded to 8, not 2.
    context.m_itemAlign = item.align > context.m_align ? item.align : context.m_align;
    // A group of size 0 or of a negative size ends at its "GEND".
    context.m_itemDeclared = !isGroup(item.kind) || size > 0;
    // Replaces the size in the header by the measured one. The position must already stand at the
    // item's data, as it does when FLbgnget calls.
    if (item.kind == FL_PLAIN && (id == FLid("FRAM") || id == FLid("GRUP") || id == FLid("SHAP")))
        context.m_size = sizeFromData(file, room(file));
    return 0;
}

int FLbgnget(FLfile* file, uint32_t* idOut, int32_t* sizeOut, uint32_t* typeOut)
{
    FLcontext& context = *file->m_context;
    const bool top = atTop(file);
    if (context.m_begun) {
        // A "GEND" stays begun, so this level keeps answering FL_END until its context is left.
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
    const int64_t left = room(file);
    if (!top) {
        if (context.m_end - file->m_position <= 0)
            return FL_END;
        // Inside a group a tail of 1 to 7 bytes is an error; at the top level the same tail just
        // ends the file, by the check below.
        if (context.m_end - file->m_position < 8)
            return fail(FL_ERR_SHORT);
    }
    unsigned char header[8];
    if (left < 8 || FLread(file, header, 8) < 8)
        return FL_END;
    const uint32_t id = bigEndian32(header);
    const uint32_t rawSize = bigEndian32(header + 4);
    const int32_t size = int32_t(rawSize);
    // These four raw values are let through as negative sizes, meaning an unknown length; other
    // sizes with the top bit set are refused.
    const bool special = rawSize >= 0x80000000u && rawSize <= 0x80000003u;
    if (size < 0 && !special)
        return fail(top ? FL_ERR_TOP : FL_ERR_SIZE);
    // Added in 64 bits, so the largest size cannot overflow. With 100 bytes left before the
    // header, size 92 passes and 93 fails.
    if (size >= 0 && int64_t(size) + 8 > left)
        return fail(FL_ERR_SIZE);

    // Set before FLsetid, while m_begun is still false, so that its look ahead can seek back
    // without being held to an item's bounds.
    context.m_itemStart = file->m_position;
    context.m_consumed = 0;
    if (const int error = FLsetid(file, id, size))
        return error;
    if (context.m_kind == FL_PROP && context.m_groupKind != FL_LIST)
        return fail(FL_ERR_PROP);
    if (context.m_kind == FL_INCLUDE)
        return fail(FL_ERR_UNSUPPORTED);
    // Set only once the item is accepted; from here FLseek keeps within it.
    context.m_begun = true;
    context.m_gendPending = false;
    context.m_type = 0;

    if (isGroup(context.m_kind)) {
        unsigned char type[4];
        // Sizes 1 to 3 cannot hold the type. Size 0 passes, since it marks a group that runs to
        // its "GEND".
        if (size >= 0 && size < 4 && size != 0) {
            context.m_begun = false;
            return fail(FL_ERR_SIZE);
        }
        if (FLread(file, type, 4) < 4) {
            context.m_begun = false;
            return fail(FL_ERR_OVERREAD);
        }
        context.m_type = bigEndian32(type);
        // FLread did not count the type, which is part of the group's data.
        context.m_consumed = 4;
    } else if (context.m_kind == FL_GEND) {
        if (!top && context.m_declared) {
            // m_groupStart cancels out: the "GEND" header must finish exactly at m_end.
            if (file->m_position - context.m_groupStart != context.m_end - context.m_groupStart) {
                context.m_begun = false;
                return fail(FL_ERR_GEND);
            }
        } else if (!top) {
            // The group's length is known only now; FLendrgroup takes this m_end as the place to
            // go on from.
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
    return isGroup(context.m_kind) ? FL_GROUP : 0;
}

int FLendget(FLfile* file)
{
    FLcontext& context = *file->m_context;
    // Nothing begun, a group or a "GEND" is left as it is, so a second call does no harm.
    if (!context.m_begun || context.m_kind != FL_PLAIN)
        return 0;
    // A chunk of unknown length cannot be finished on a file.
    if (context.m_size < 0)
        return fail(FL_ERR_UNKNOWN_LENGTH);
    const int64_t end = context.m_itemStart + roundUp(context.m_size, context.m_itemAlign);
    // Cleared before the seek, because padding lies outside the item and FLseek would refuse it.
    // An item at 20 with size 5 and alignment 2 ends at 26; a file that stops at 25 lacks the pad
    // byte, so the target is cut to its size.
    context.m_begun = false;
    const int64_t target = end < file->m_fileSize ? end : file->m_fileSize;
    if (FLseek(file, target, 0) != 0)
        return FLerror();
    return 0;
}

int FLnewcontext(FLfile* file)
{
    FLcontext* parent = file->m_context;
    if (!parent->m_begun || !isGroup(parent->m_kind))
        return fail(FL_ERR_NOT_GROUP);
    if (FLdepth(file) >= FL_MAX_DEPTH)
        return fail(FL_ERR_DEPTH);
    // Contexts in the pool still hold their last group's state, so the whole context is reset
    // before it is filled in.
    FLcontext* child = contextPool;
    if (child)
        contextPool = child->m_parent;
    else if (!(child = new (std::nothrow) FLcontext))
        return fail(FL_ERR_MEMORY);
    *child = FLcontext();
    child->m_parent = parent;
    child->m_memory = parent->m_memory;
    child->m_groupKind = parent->m_kind;
    child->m_align = parent->m_itemAlign;
    // For a group whose data starts at 8 with size 100, m_end becomes 108; the position is already
    // 12, past the type.
    child->m_groupStart = parent->m_itemStart;
    child->m_declared = parent->m_itemDeclared;
    // A group without a declared length is still bounded by the one around it.
    child->m_end = child->m_declared ? parent->m_itemStart + parent->m_size : parent->m_end;
    // The file's own m_end is INT64_MAX, which would be no bound at all.
    if (parent == &file->m_own && !child->m_declared)
        child->m_end = file->m_fileSize;
    file->m_context = child;
    return 0;
}

void FLfreecontext(FLfile* file)
{
    FLcontext* child = file->m_context;
    if (!child->m_parent)
        return;
    if (child->m_memory != child->m_parent->m_memory)
        FLclean(child->m_memory);
    // The parent still has this group begun, so FLbgnget would give it again until FLendrgroup
    // clears the mark.
    file->m_context = child->m_parent;
    child->m_parent = contextPool;
    contextPool = child;
}

int FLbgnrgroup(FLfile* file, uint32_t* id, uint32_t* type)
{
    int32_t size = 0;
    const int result = FLbgnget(file, id, &size, type);
    if (result == 0)
        return fail(FL_ERR_NOT_GROUP);
    // Reaching the end of the file is a normal finish, so no error is left behind.
    if (result == FL_END && atTop(file))
        FLseterror(0);
    if (result != FL_GROUP)
        return result;
    return FLnewcontext(file);
}

int FLendrgroup(FLfile* file)
{
    if (atTop(file)) {
        file->m_own.m_begun = false;
        return 0;
    }
    // Nested groups are left by recursion, which FLnewcontext keeps to FL_MAX_DEPTH levels.
    if (!file->m_context->m_declared) {
        // Read through to the group's "GEND".
        for (;;) {
            uint32_t id = 0, type = 0;
            int32_t size = 0;
            const int result = FLbgnget(file, &id, &size, &type);
            if (result == FL_END)
                break;
            if (result == 0) {
                if (FLendget(file) != 0)
                    return FLerror();
            } else if (result == FL_GROUP) {
                if (FLbgnrgroup(file, &id, &type) != 0 || FLendrgroup(file) != 0)
                    return FLerror();
            } else {
                return result;
            }
        }
    }
    // Copied out first, since FLfreecontext hands the child to the pool.
    const bool declared = file->m_context->m_declared;
    const int64_t groupEnd = file->m_context->m_end;
    FLfreecontext(file);
    FLcontext& parent = *file->m_context;
    // Cleared before the seek for the same reason as in FLendget; a group of size 0 would
    // otherwise allow no move past its start.
    parent.m_begun = false;
    // A declared group ends by its size whatever was read of it: start 8, size 13 and alignment 2
    // give 22.
    int64_t end = declared ? parent.m_itemStart + roundUp(parent.m_size, parent.m_itemAlign) : groupEnd;
    if (end > file->m_fileSize)
        end = file->m_fileSize;
    if (FLseek(file, end, 0) != 0)
        return FLerror();
    return 0;
}

unsigned char* FLgetchunk(FLfile* file, uint32_t* idOut, int32_t* sizeOut)
{
    if (atTop(file)) {
        fail(FL_ERR_GETCHUNK_TOP);
        return nullptr;
    }
    uint32_t id = 0;
    int32_t size = 0;
    const int result = FLbgnget(file, &id, &size);
    if (idOut)
        *idOut = id;
    if (sizeOut)
        *sizeOut = size;
    // These two are results, not errors, so they are recorded here to tell the caller why it got
    // null.
    if (result == FL_END || result == FL_GROUP)
        fail(result);
    if (result != 0)
        return nullptr;
    if (size < 0) {
        fail(FL_ERR_UNKNOWN_LENGTH);
        return nullptr;
    }
    // Asks for the full size, so a chunk already partly read by FLget fails with FL_ERR_OVERREAD.
    unsigned char* data = FLsget(file, size);
    if (!data || FLendget(file) != 0)
        return nullptr;
    return data;
}

unsigned char* FLsget(FLfile* file, int64_t length)
{
    if (length < 0) {
        fail(FL_ERR_SIZE);
        return nullptr;
    }
    // The buffer grows only to what the item holds: FLget reads no more and
    // reports a longer request.
    const FLcontext& context = *file->m_context;
    const int64_t left = std::max<int64_t>(int64_t(context.m_size) - context.m_consumed, 0);
    unsigned char* buffer = scratch(file, std::min(length, left));
    if (!buffer || FLget(file, buffer, length) != length)
        return nullptr;
    return buffer;
}

unsigned char* FLbgnread(FLfile* file, int64_t length)
{
    if (length < 0) {
        fail(FL_ERR_SIZE);
        return nullptr;
    }
    // No more than the file holds is asked of it, so the buffer grows no
    // further.
    const int64_t available = std::min(length, std::max<int64_t>(file->m_fileSize - file->m_position, 0));
    unsigned char* buffer = scratch(file, available);
    if (!buffer)
        return nullptr;
    const int before = FLerror();
    FLseterror(0);
    const int64_t got = FLread(file, buffer, available);
    // Compared with the length asked for, not the one cut down: 100 bytes wanted with 60 left
    // reads the 60 and returns null.
    if (got == length) {
        FLseterror(before);
        return buffer;
    }
    if (FLerror() == 0)
        fail(got == 0 ? FL_ERR_NOTHING : FL_ERR_PARTIAL);
    return nullptr;
}

int FLwait(int) { return 0; }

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
                return FLerror();
            continue;
        }
        if (result != FL_GROUP)
            return result;
        // Taken now, because FLbgnrgroup makes the child the current context.
        const FLkind kind = file->m_context->m_kind;
        // The group is already begun, so this gets the same one again without reading, and enters
        // it.
        if (FLbgnrgroup(file, &id, &type) != 0)
            return FLerror();
        // CAT and LIST groups are walked without a call. The callback may read items itself; the
        // walk goes on from where it left the file.
        if (file->m_form && (kind == FL_FORM || kind == FL_PROP)) {
            const int answer = file->m_form(file, id, type);
            if (answer != 0)
                return answer;
        }
        const int inner = walkLevel(file);
        if (inner != 0)
            return inner;
        if (FLendrgroup(file) != 0)
            return FLerror();
    }
}

} // namespace

int FLparse(FLfile* file)
{
    const int result = walkLevel(file);
    // A callback that answers FL_END also ends the whole walk, and that counts as success.
    if (result == 0 || result == FL_END)
        return 0;
    if (result == FL_STOP)
        return FL_STOP;
    return fail(result);
}
