/*
 * Replaces the library's stream and print hooks with ones that work on memory, and builds point
 * objects for tests. Each replacement is installed by a constructor, which keeps the previous
 * hook, and undone by the destructor, so nested objects must end in reverse order. The stream
 * hooks find their object through the handle, while the print hook gets only text and relies on
 * file-level state.
 */
#include "agTestSeams.h"

#include "agBox.h"
#include "agDispatch.h"
#include "agMemory.h"
#include "agPoint.h"
#include "agPrint.h"

#include <algorithm>
#include <cstring>

agMemoryStream::agMemoryStream() : agMemoryStream(std::vector<std::uint8_t>())
{
}

agMemoryStream::agMemoryStream(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes))
{
    m_savedRead = ag_init_fread(read);
    m_savedWrite = ag_init_fwrite(write);
}

agMemoryStream::~agMemoryStream()
{
    ag_init_fread(m_savedRead);
    ag_init_fwrite(m_savedWrite);
}

std::size_t agMemoryStream::read(void* buffer, std::size_t size, std::size_t count, void* stream)
{
    auto* self = static_cast<agMemoryStream*>(stream);
    if (size == 0)
        return 0;
    // Size 0 is turned away above because it would divide by zero here. With 10 bytes, position 4
    // and size 4, one item is read and the last 2 bytes stay unread.
    const std::size_t items = std::min(count, (self->m_bytes.size() - self->m_position) / size);
    if (items)
        std::memcpy(buffer, self->m_bytes.data() + self->m_position, items * size);
    self->m_position += items * size;
    return items;
}

std::size_t agMemoryStream::write(const void* buffer, std::size_t size, std::size_t count, void* stream)
{
    auto* self = static_cast<agMemoryStream*>(stream);
    std::size_t items = 0;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    // The limit is tested per item, so a write can stop partway: an empty buffer limited to 10
    // bytes takes two items of 4 and returns 2.
    for (; items < count && self->m_bytes.size() + size <= self->m_writeLimit; ++items)
        self->m_bytes.insert(self->m_bytes.end(), bytes + items * size, bytes + (items + 1) * size);
    return items;
}

namespace {

// There is one buffer for the process, so only one capture may exist at a time.
std::string* sm_printed = nullptr;
agPrintHook sm_savedPrint = nullptr;

void capture(const char* text)
{
    sm_printed->append(text);
}

} // namespace

agPrintCapture::agPrintCapture()
{
    sm_printed = new std::string;
    sm_savedPrint = ag_init_prstr(capture);
}

agPrintCapture::~agPrintCapture()
{
    // The hook goes back first, so that no print can reach the deleted string.
    ag_init_prstr(sm_savedPrint);
    delete sm_printed;
    sm_printed = nullptr;
}

const std::string& agPrintCapture::text() const
{
    return *sm_printed;
}

void agPrintCapture::clear()
{
    sm_printed->clear();
}

ag_point* agMakePoint(std::initializer_list<double> coordinates, bool withBox)
{
    auto* point = static_cast<ag_point*>(ag_create(AG_POINT_ID));
    point->dim = int(coordinates.size());
    point->array = ag_al_dbl(point->dim);
    std::copy(coordinates.begin(), coordinates.end(), point->array);
    if (withBox)
        ag_box(point);
    return point;
}
