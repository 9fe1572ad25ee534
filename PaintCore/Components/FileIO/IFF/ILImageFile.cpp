/*
 * Opens an image by searching for its form, reads the header and optional field records on demand,
 * and turns tiles into rows. ILreadline drives the work: its first call enters the tile group, and
 * whenever the current band is used up it has the next one built. A band ends where the first of
 * its tiles ends; rows of taller tiles stay in the buffer for the next band. Tiles that start
 * further down are noted with their file position and decoded when their rows come up. Failing
 * steps set the last error, which callers get as a return value or read after a null.
 */
#include "ILImageFile.h"

#include <algorithm>
#include <cstring>

namespace {

int fail(int error)
{
    FLseterror(error);
    return error;
}

uint32_t be32(const unsigned char* p)
{
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 as an int
    // would overflow. The bytes 00 00 01 02 give 258.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint16_t be16(const unsigned char* p) { return uint16_t(p[0] << 8 | p[1]); }

// Stops the search at the first "FOR4"/"FOR8" form of type "CIMG".
int formCallback(FLfile* file, uint32_t id, uint32_t type)
{
    // Shared-property groups can carry the same type as the image, so they are passed over by id
    // and the search goes on.
    if (type != FLid("CIMG") || id == FLid("PROP") || id == FLid("PRO4") || id == FLid("PRO8"))
        return 0;
    if (id == FLid("FORM"))
        return IL_ERR_FORM;
    (void)file;
    return FL_STOP;
}

// The error of a failed chunk-reader step, or the fallback when it set none.
int errorOr(int fallback)
{
    const int error = FLerror();
    return fail(error ? error : fallback);
}

// Picks the channels stored in a tile, one bit each: 0 is alpha, 1 blue, 2 green, 3 red. Without
// colour a single value is stored in the green channel, which ILfill later spreads over the other
// two. Colour with alpha gives 0xE | 0x1 = 0xF.
unsigned channelMask(unsigned flags)
{
    unsigned mask = 0;
    if (flags & IL_FLAG_COLOUR)
        mask = 0xE;
    else if (!(flags & IL_FLAG_NO_COLOUR))
        mask = 0x4;
    if (flags & IL_FLAG_ALPHA)
        mask |= 0x1;
    return mask;
}

// Keeps an FLDS record, in place of an earlier one of its type.
int keepField(ILfile* image, uint32_t type, const unsigned char* data, int64_t length)
{
    // The earlier record goes first, so a failed allocation below leaves no record of this type.
    // FLfreenode accepts the null of a type not yet seen.
    FLfreenode(FLgetnodebytype(&image->m_fields, int(type)));
    // One allocation holds the record and its bytes, so FLclearlist frees both through the node.
    // Its size is the struct plus length, and field + 1 is the first byte behind the struct.
    FLnode* node = FLnewnode(sizeof(ILfield) + size_t(length), int(type), nullptr);
    if (!node)
        return FLerror();
    ILfield* field = reinterpret_cast<ILfield*>(node);
    field->m_length = length;
    std::memcpy(field + 1, data, size_t(length));
    FLtailnode(&image->m_fields, node);
    return 0;
}

// Splits the chunk into records of a 4-byte type, a 4-byte length and the bytes, padded to a
// multiple of 4. A zero type, a zero length or a length beyond the chunk ends the reading without
// an error; the records kept so far stay.
int readFields(ILfile* image, int32_t size)
{
    const int64_t total = size > 0 ? size : 0;
    const unsigned char* data = FLsget(image->m_file, total);
    if (!data)
        return errorOr(IL_ERR_NO_HEADER);
    int64_t at = 0;
    while (total - at >= 8) {
        const uint32_t type = be32(data + at);
        const uint32_t length = be32(data + at + 4);
        at += 8;
        if (type == 0 || length == 0 || length > total - at)
            break;
        if (const int error = keepField(image, type, data + at, length))
            return error;
        // A length of 5 moves on by (5 + 3) / 4 * 4 = 8 bytes. The padding may lead past the end
        // of the chunk, which the next check catches.
        at += (int64_t(length) + 3) / 4 * 4;
        if (at > total)
            break;
    }
    return FLendget(image->m_file);
}

// Grows the band buffer to rows rows, keeping what it holds; new rows are 0.
bool growBand(ILfile* image, int rows)
{
    if (rows <= image->m_bandRows)
        return true;
    const int64_t kept = int64_t(image->m_bandRows) * image->m_rowBytes;
    const int64_t bytes = int64_t(rows) * image->m_rowBytes;
    // The result goes into m_band after the null check, because a failed resize leaves the old
    // block in place and still owned.
    void* band = FLrgrow(image->m_band, bytes, &image->m_file->m_memory);
    if (!band)
        return false;
    image->m_band = static_cast<unsigned char*>(band);
    std::memset(image->m_band + kept, 0, size_t(bytes - kept));
    image->m_bandRows = rows;
    return true;
}

// Decodes tile into the band buffer: its rows from m_row on, at column x1.
int decodeTile(ILfile* image, const ILtile& tile, const unsigned char* coded, int64_t codedLength)
{
    ILcodingParams params;
    // Both corners belong to the tile, so columns 64 to 127 are 64 pixels wide.
    params.m_width = tile.m_x2 - tile.m_x1 + 1;
    params.m_height = tile.m_y2 - tile.m_y1 + 1;
    params.m_bytes = image->m_header.m_bytes;
    params.m_channelMask = image->m_channelMask;
    params.m_outChannels = 4;
    params.m_stride = params.m_width;
    params.m_codedLength = codedLength;

    ILdecoder decoder = ILfindcompressor(image->m_header.m_compression, nullptr);
    if (!decoder)
        return fail(IL_ERR_NO_CODER);
    // A tile whose coded length equals its raw size is taken as stored raw, whatever coding the
    // header names. For 64 x 64 pixels with 4 channels of 1 byte that length is 16384.
    if (params.m_codedLength == ILuncompressedSize(params))
        decoder = ILunpack;
    std::vector<unsigned char> pixels(size_t(params.m_width) * size_t(params.m_height) * 4, 0);
    if (decoder(pixels.data(), coded, params) == 0)
        return fail(IL_ERR_CODING);
    // This has to follow the decoder, which leaves the pixels as blue, green, red, alpha; ILfill
    // takes the single value of a colourless image from the green place.
    ILfill(pixels.data(), params.m_width, params.m_height, 0, params.m_width, image->m_header.m_flags);

    // Rows above the current one are dropped, because band row 0 is image row m_row. A tile of
    // rows 10 to 41 decoded at row 20 skips 10 rows and copies 22.
    const int skip = image->m_row - tile.m_y1;
    const int rows = params.m_height - skip;
    if (!growBand(image, rows))
        return FLerror();
    const size_t rowBytes = size_t(params.m_width) * 4;
    // The tile's rows are packed at its own width, the band's at the image width, so each row is
    // copied by itself to column x1.
    for (int r = 0; r < rows; ++r)
        std::memcpy(&image->m_band[size_t(r) * size_t(image->m_rowBytes) + size_t(tile.m_x1) * 4],
                    &pixels[size_t(r + skip) * rowBytes], rowBytes);
    return 0;
}

// Reads a kept tile's coded bytes back from the file.
int decodeKept(ILfile* image, ILtile& tile)
{
    // The tile was passed during the scan, so the file position moves back here; buildBand returns
    // to m_scanPosition before it scans on.
    if (FLseek(image->m_file, tile.m_offset, 0) != 0)
        return FLerror();
    const unsigned char* coded = FLbgnread(image->m_file, tile.m_length);
    if (!coded)
        return errorOr(IL_ERR_ROWS);
    const int error = decodeTile(image, tile, coded, tile.m_length);
    if (error == 0)
        tile.m_decoded = true;
    return error;
}

// Reads the header if that has not happened, skips plain chunks up to the first group and enters
// it when it is a TBMP. The state bits are set after that succeeds, so a failed start is tried
// again by the next ILreadline.
int startTiles(ILfile* image)
{
    if (!ILgetheader(image))
        return FLerror();
    for (;;) {
        uint32_t id = 0, type = 0;
        int32_t size = 0;
        const int result = FLbgnget(image->m_file, &id, &size, &type);
        if (result == 0) {
            if (FLendget(image->m_file) != 0)
                return FLerror();
            continue;
        }
        if (result == FL_END)
            return fail(IL_ERR_NO_TILES);
        if (result != FL_GROUP)
            return result;
        if (type != FLid("TBMP"))
            return fail(IL_ERR_NO_TILES);
        if (FLbgnrgroup(image->m_file, &id, &type) != 0)
            return FLerror();
        break;
    }
    image->m_state |= IL_TILES_STARTED | IL_IN_TBMP;
    // Needs the header's flags and width; the row size set here is the basis of all band offsets.
    ILinitio(image);
    image->m_row = 0;
    image->m_rowsLeft = 0;
    image->m_bandHeight = 0;
    image->m_tallest = 0;
    image->m_bandRows = 0;
    image->m_tiles.clear();
    image->m_scanPosition = image->m_file->m_position;
    return 0;
}

// Counts a tile covering the current row into the band being built.
void countTile(ILfile* image, const ILtile& tile, int64_t& covered, bool& any)
{
    covered += tile.m_x2 - tile.m_x1 + 1;
    // At row 32 a tile that ends with row 63 has 32 rows left. The smallest such count becomes the
    // band's height, the largest tells how many rows the buffer holds.
    const int remaining = tile.m_y2 + 1 - image->m_row;
    image->m_bandHeight = std::min(image->m_bandHeight, remaining);
    image->m_tallest = std::max(image->m_tallest, remaining);
    any = true;
}

// Prepares the band that starts at m_row: moves carried rows up, counts the tiles already known,
// then scans the group until the tile widths add up to the image width. With two tiles side by
// side, rows 0 to 63 and 0 to 31, the first band has 32 rows and m_tallest is 64. The next call
// moves the remaining 32 rows of the taller tile to the front and needs a new tile for the other
// columns.
int buildBand(ILfile* image)
{
    const int width = int(image->m_header.m_width);
    const int height = int(image->m_header.m_height);
    // Rows of taller tiles not yet handed out move to the front.
    const int carried = image->m_tallest - image->m_bandHeight;
    // The two ranges can overlap, hence memmove. This must run before any tile is decoded below,
    // since new pixels are written at the front of the buffer.
    if (carried > 0 && image->m_bandHeight > 0)
        std::memmove(image->m_band, image->m_band + size_t(image->m_bandHeight) * size_t(image->m_rowBytes),
                     size_t(carried) * size_t(image->m_rowBytes));
    image->m_tallest = 0;
    // A start value above any tile height, as sides end at 30000, so the first counted tile
    // replaces it.
    image->m_bandHeight = 65535;
    // An image flagged as having no colour counts as covered from the start; no tile is scanned,
    // and the whole height becomes one empty band of zero rows.
    int64_t covered = (image->m_header.m_flags & IL_FLAG_NO_COLOUR) ? width : 0;
    bool any = false;

    std::vector<ILtile>& tiles = image->m_tiles;
    for (size_t i = 0; i < tiles.size();) {
        ILtile& tile = tiles[i];
        if (tile.m_y2 < image->m_row) {
            // Erasing moves the next tile to index i, so i stays as it is.
            tiles.erase(tiles.begin() + long(i));
            continue;
        }
        if (tile.m_y1 <= image->m_row) {
            if (!tile.m_decoded) {
                const int error = decodeKept(image, tile);
                if (error)
                    return error;
            }
            countTile(image, tile, covered, any);
        }
        ++i;
    }

    // Decoding a kept tile may have moved the file position, so the scan returns to the point
    // behind the last chunk it finished.
    if (covered < width && FLseek(image->m_file, image->m_scanPosition, 0) != 0)
        return FLerror();
    while (covered < width) {
        uint32_t id = 0;
        int32_t size = 0;
        const int result = FLbgnget(image->m_file, &id, &size);
        if (result == FL_END)
            return errorOr(IL_ERR_ROWS);
        if (result == FL_GROUP) {
            uint32_t type = 0;
            // A nested group is entered and left at once, which skips its contents.
            if (FLbgnrgroup(image->m_file, &id, &type) != 0 || FLendrgroup(image->m_file) != 0)
                return FLerror();
            image->m_scanPosition = image->m_file->m_position;
            continue;
        }
        if (result != 0)
            return result;
        if (id == FLid("RGBA")) {
            unsigned char rect[8];
            if (size < 8 || FLget(image->m_file, rect, 8) != 8)
                return fail(IL_ERR_CODING);
            ILtile tile;
            tile.m_x1 = be16(rect);
            tile.m_y1 = be16(rect + 2);
            tile.m_x2 = be16(rect + 4);
            tile.m_y2 = be16(rect + 6);
            // Taken after the 8 bytes of the rectangle, so it points at the coded bytes; a chunk
            // of 108 bytes has 100 of them.
            tile.m_offset = image->m_file->m_position;
            tile.m_length = int64_t(size) - 8;
            // A tile outside the image, or reversed, could only write outside the band.
            if (tile.m_x1 > tile.m_x2 || tile.m_y1 > tile.m_y2 || tile.m_x2 >= width || tile.m_y2 >= height)
                return fail(IL_ERR_CODING);
            // A tile starting at this row is decoded while its bytes are at hand. One that starts
            // lower is listed undecoded, and decodeKept reads it when a later band reaches it.
            if (tile.m_y1 == image->m_row) {
                const unsigned char* coded = FLsget(image->m_file, tile.m_length);
                if (!coded)
                    return errorOr(IL_ERR_ROWS);
                const int error = decodeTile(image, tile, coded, tile.m_length);
                if (error)
                    return error;
                tile.m_decoded = true;
                countTile(image, tile, covered, any);
            }
            // A decoded tile is listed too, because the next band must count its width again if it
            // reaches further down.
            if (tile.m_y2 >= image->m_row)
                tiles.push_back(tile);
        }
        if (FLendget(image->m_file) != 0)
            return FLerror();
        image->m_scanPosition = image->m_file->m_position;
    }
    // The sum can also exceed the width: two tiles of 64 columns at the same row of a 100 wide
    // image give 128 and are refused.
    if (covered != width)
        return fail(IL_ERR_ROWS);

    image->m_bandEmpty = !any;
    if (!any) {
        image->m_bandHeight = height - image->m_row;
        image->m_tallest = image->m_bandHeight;
    }
    image->m_rowsLeft = image->m_bandHeight;
    return 0;
}

} // namespace

ILfile::~ILfile()
{
    // The field nodes have their own heap blocks and are freed here; the band buffer belongs to
    // the file's memory list and gets no free of its own.
    FLclearlist(&m_fields);
    FLclose(m_file);
}

ILfile* ILopenRead(const char* path)
{
    FLfile* file = FLopenRead(path);
    if (!file)
        return nullptr;
    // Cleared so that an error found after the search comes from the search and not from an
    // earlier call.
    FLseterror(0);
    FLsetform(file, formCallback);
    const int result = FLparse(file);
    FLsetform(file, nullptr);
    if (result != FL_STOP) {
        // The last error is looked at before fail replaces it with this layer's own code.
        const bool readerError = result != 0 && FLerror() != 0;
        FLclose(file);
        fail(readerError ? IL_ERR_SEARCH : IL_ERR_NO_IMAGE);
        return nullptr;
    }
    FLseterror(0);
    ILfile* image = new ILfile;
    // From here the image owns the file, and ILclose closes it through the destructor.
    image->m_file = file;
    image->m_state = IL_OPENED;
    return image;
}

void ILclose(ILfile* image) { delete image; }

// Reads the header once and returns the kept copy afterwards. Chunks before TBHD are skipped,
// except that FVER gives the version, which stays 65536 without one. The pointer leads into the
// image and is valid until ILclose.
const ILheader* ILgetheader(ILfile* image)
{
    if (image->m_state & IL_HEADER_READ)
        return &image->m_header;
    image->m_version = 65536;
    FLfile* file = image->m_file;
    int32_t size = 0;
    for (;;) {
        uint32_t id = 0;
        const int result = FLbgnget(file, &id, &size);
        if (result != 0) {
            // The chunk reader's own error stands when it has one.
            if (result == FL_GROUP || result == FL_END)
                fail(IL_ERR_NO_HEADER);
            return nullptr;
        }
        if (id == FLid("TBHD"))
            break;
        if (id == FLid("FVER")) {
            unsigned char version[4] = {};
            if (FLget(file, version, 4) == 4)
                image->m_version = be32(version);
        }
        if (FLendget(file) != 0)
            return nullptr;
    }
    unsigned char raw[32] = {};
    // A shorter header reads its missing fields as 0, a longer one is cut.
    if (FLget(file, raw, std::min<int64_t>(size, 32)) != std::min<int64_t>(size, 32))
        return nullptr;
    ILheader& h = image->m_header;
    h.m_width = be32(raw);
    h.m_height = be32(raw + 4);
    h.m_unused1 = be16(raw + 8);
    h.m_unused2 = be16(raw + 10);
    h.m_flags = be32(raw + 12);
    // The file holds the byte count less one, so a stored 0 means 1 byte per value and a stored 1
    // means 2.
    h.m_bytes = uint16_t(be16(raw + 16) + 1);
    h.m_unused3 = be16(raw + 18);
    h.m_compression = be32(raw + 20);
    h.m_unused4 = int32_t(be32(raw + 24));
    h.m_unused5 = int32_t(be32(raw + 28));
    if (FLendget(file) != 0)
        return nullptr;
    // Refused before anything of that size is allocated.  The codings read
    // values of 1 or 2 bytes; a stored 0xffff wraps to 0.
    if (h.m_width == 0 || h.m_height == 0 || h.m_width > uint32_t(IL_MAX_SIDE) || h.m_height > uint32_t(IL_MAX_SIDE) ||
        int64_t(h.m_width) * int64_t(h.m_height) > IL_MAX_PIXELS || h.m_bytes < 1 || h.m_bytes > 2) {
        fail(IL_ERR_TOO_LARGE);
        return nullptr;
    }
    image->m_state |= IL_HEADER_READ;
    if (ILreadfields(image) != 0)
        return nullptr;
    return &image->m_header;
}

int ILreadfields(ILfile* image)
{
    uint32_t id = 0;
    int32_t size = 0;
    const int result = FLbgnget(image->m_file, &id, &size);
    if (result == 0 && id == FLid("FLDS"))
        return readFields(image, size);
    // Anything else is left for the next reader.
    return result == 0 || result == FL_END || result == FL_GROUP ? 0 : result;
}

int ILgetsize(ILfile* image, int* width, int* height)
{
    const ILheader* header = ILgetheader(image);
    if (!header)
        return FLerror() ? FLerror() : IL_ERR_NO_HEADER;
    if (width)
        *width = int(header->m_width);
    if (height)
        *height = int(header->m_height);
    return 0;
}

// Returns the options that took effect. The low 16 bits belong to the state and are masked off,
// and the two format options are fixed once tiles are started: 0x100001 gives 0x100000 before that
// and 0 after it.
unsigned ILctrl(ILfile* image, unsigned options, bool on)
{
    unsigned acting = options & 0xFFFF0000u;
    if (image->m_state & IL_TILES_STARTED)
        acting &= ~(IL_OPT_PACKED | IL_OPT_16BIT);
    if (on)
        image->m_options |= acting;
    else
        image->m_options &= ~acting;
    return acting;
}

int ILsetbpp(ILfile* image, int bytes)
{
    if (bytes == 2)
        ILctrl(image, IL_OPT_16BIT, true);
    return 0;
}

int ILinitio(ILfile* image)
{
    image->m_channelMask = channelMask(image->m_header.m_flags);
    image->m_channelsOut = 4;
    image->m_bytesPerPixelOut = 4;
    image->m_rowBytes = int64_t(image->m_header.m_width) * 4;
    return 0;
}

int ILreadline(ILfile* image, unsigned char* colour, unsigned char*)
{
    if (image->m_state & IL_ALL_ROWS)
        return fail(IL_ERR_ROWS);
    if (!(image->m_state & IL_TILES_STARTED)) {
        const int error = startTiles(image);
        if (error)
            return error;
    }
    if (image->m_rowsLeft == 0) {
        const int error = buildBand(image);
        if (error)
            return error;
    }
    // With a band of 32 rows and 30 left, this is row 2 of the buffer.
    const int index = image->m_bandHeight - image->m_rowsLeft;
    // A null colour skips the copy but still uses up the row, so a caller can step over rows.
    if (colour) {
        if (image->m_bandEmpty)
            std::memset(colour, 0, size_t(image->m_rowBytes));
        else
            std::memcpy(colour, image->m_band + size_t(index) * size_t(image->m_rowBytes), size_t(image->m_rowBytes));
    }
    if (--image->m_rowsLeft == 0) {
        // m_row moves on when the band's last row is handed out, so buildBand finds the new band's
        // first row in it.
        image->m_row += image->m_bandHeight;
        if (image->m_bandEmpty) {
            image->m_tallest = 0;
            image->m_bandHeight = 0;
        }
        if (image->m_row >= int(image->m_header.m_height)) {
            // Further calls now fail with IL_ERR_ROWS instead of starting the tiles again.
            image->m_state = (image->m_state | IL_ALL_ROWS) & ~(IL_TILES_STARTED | IL_IN_TBMP);
            FLendrgroup(image->m_file);
        }
    }
    return 0;
}
