/*
 * Sends objects to a byte stream and rebuilds them from it through two replaceable hooks. ag_write
 * puts out the class name and hands the fields to the class's record; ag_read collects the name a
 * byte at a time, creates an object of that class and has the record's read fill it. The number
 * helpers convert between host order and big-endian, and the array readers enlarge their block
 * while data keeps coming. The hooks and the nesting depth are plain globals without a lock.
 */
#include "agStream.h"

#include "agDispatch.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agObject.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <endian.h>

namespace {

// The name buffer: up to 98 characters and the zero byte.
constexpr int kNameBuffer = 100;
constexpr int kLongestName = 98;

// The number of ag_read calls whose class read is still running; a class that reads objects inside
// its own fields raises it further.
int sm_depth = 0;

} // namespace

std::size_t ag_fread_stdio(void* buffer, std::size_t size, std::size_t count, void* stream)
{
    return std::fread(buffer, size, count, static_cast<std::FILE*>(stream));
}

std::size_t ag_fwrite_stdio(const void* buffer, std::size_t size, std::size_t count, void* stream)
{
    return std::fwrite(buffer, size, count, static_cast<std::FILE*>(stream));
}

agReadHook ag_fread = ag_fread_stdio;
agWriteHook ag_fwrite = ag_fwrite_stdio;

agReadHook ag_init_fread(agReadHook hook)
{
    const agReadHook previous = ag_fread;
    if (hook)
        ag_fread = hook;
    return previous;
}

agWriteHook ag_init_fwrite(agWriteHook hook)
{
    const agWriteHook previous = ag_fwrite;
    if (hook)
        ag_fwrite = hook;
    return previous;
}

int ag_fwrite_ints(const int* values, int count, void* stream)
{
    int written = 0;
    for (; written < count; ++written) {
        std::uint32_t bits;
        // Converted in a copy, so the caller's array keeps its host order; 1 goes out as the bytes
        // 0, 0, 0, 1.
        std::memcpy(&bits, &values[written], sizeof bits);
        bits = htobe32(bits);
        if (ag_fwrite(&bits, sizeof bits, 1, stream) != 1)
            break;
    }
    return written;
}

int ag_fwrite_doubles(const double* values, int count, void* stream)
{
    int written = 0;
    for (; written < count; ++written) {
        std::uint64_t bits;
        std::memcpy(&bits, &values[written], sizeof bits);
        bits = htobe64(bits);
        if (ag_fwrite(&bits, sizeof bits, 1, stream) != 1)
            break;
    }
    return written;
}

int ag_fread_ints(int* values, int count, void* stream)
{
    // A negative count must stop here, as the cast to size_t would make it huge.
    if (count <= 0)
        return 0;
    const std::size_t got = ag_fread(values, sizeof(int), std::size_t(count), stream);
    // Capped at count, so a hook that reports more than was asked cannot carry the loop past the
    // array.
    const int n = got < std::size_t(count) ? int(got) : count;
    for (int i = 0; i < n; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        bits = be32toh(bits);
        std::memcpy(&values[i], &bits, sizeof bits);
    }
    return n;
}

int ag_fread_doubles(double* values, int count, void* stream)
{
    if (count <= 0)
        return 0;
    const std::size_t got = ag_fread(values, sizeof(double), std::size_t(count), stream);
    const int n = got < std::size_t(count) ? int(got) : count;
    for (int i = 0; i < n; ++i) {
        std::uint64_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        bits = be64toh(bits);
        std::memcpy(&values[i], &bits, sizeof bits);
    }
    return n;
}

int AGI_fread_count(int* n, int ceiling, void* stream)
{
    int value = 0;
    // *n is left alone on failure. With a ceiling of 10, the values 0 and 10 pass while -1 and 11
    // give -1.
    if (ag_fread_ints(&value, 1, stream) != 1 || value < 0 || value > ceiling)
        return -1;
    *n = value;
    return 0;
}

namespace {

// count items read by read(block, n) into a block that doubles as they come,
// its last size count itself; null (nothing kept) on a short read or refused
// memory.
template <typename T, typename Read>
T* readGrowing(int count, Read read)
{
    if (count < 1)
        return nullptr;
    constexpr int kFirst = 16;
    void* held = nullptr;
    int room = 0;
    // Each pass fills the block, so got is simply the room of the last one: a count of 50 goes
    // through blocks of 16, 32 and 50 items.
    for (int got = 0; got < count; got = room) {
        const int grown = std::min(count, room == 0 ? kFirst : 2 * room);
        void* bigger = ag_al_mem(std::size_t(grown) * sizeof(T));
        if (bigger && got)
            std::memcpy(bigger, held, std::size_t(got) * sizeof(T));
        // The old block is released before the null test, so a refused allocation leaves nothing
        // held.
        ag_dal_mem(&held, std::size_t(room) * sizeof(T));
        if (!bigger)
            return nullptr;
        held = bigger;
        room = grown;
        if (read(static_cast<T*>(held) + got, room - got) != room - got) {
            ag_dal_mem(&held, std::size_t(room) * sizeof(T));
            return nullptr;
        }
    }
    return static_cast<T*>(held);
}

} // namespace

double* AGI_fread_double_array(int count, void* stream)
{
    return readGrowing<double>(count, [&](double* to, int n) { return ag_fread_doubles(to, n, stream); });
}

unsigned char* AGI_fread_byte_array(int count, void* stream)
{
    return readGrowing<unsigned char>(
        count, [&](unsigned char* to, int n) { return int(ag_fread(to, 1, std::size_t(n), stream)); });
}

int ag_write(ag_ob* ob, void* stream)
{
    if (!ob || !stream)
        return -1;
    const ag_class_record* record = ag_get_class_record(unsigned(ob->id));
    if (!record || !record->name || !record->write)
        return -1;
    const std::size_t length = std::strlen(record->name);
    if (length > std::size_t(kLongestName))
        return -1;
    if (ag_fwrite(record->name, 1, length + 1, stream) != length + 1)
        return -1;
    return record->write(ob, stream) == 0 ? 0 : -1;
}

ag_ob* ag_read(void* stream)
{
    // The depth limit keeps a stream of objects within objects from using up the call stack.
    if (!stream || sm_depth >= AG_MAX_NESTING)
        return nullptr;
    char name[kNameBuffer];
    int length = 0;
    for (;; ++length) {
        // A name of 98 characters has its zero byte at index 98, still inside the buffer; if that
        // byte is not zero, the next round ends the read.
        if (length > kLongestName)
            return nullptr;
        if (ag_fread(&name[length], 1, 1, stream) != 1)
            return nullptr;
        if (name[length] == '\0')
            break;
    }
    const int id = ag_id(name);
    if (id == 0)
        return nullptr;
    ag_ob* ob = ag_create(id);
    if (!ob)
        return nullptr;
    const ag_class_record* record = ag_get_class_record(unsigned(id));
    ++sm_depth;
    const int result = record->read ? record->read(stream, ob) : -1;
    --sm_depth;
    if (result != 0) {
        // The class's read may stop halfway, so it must leave an object that ag_delete can take
        // apart.
        ag_delete(&ob);
        return nullptr;
    }
    return ob;
}
