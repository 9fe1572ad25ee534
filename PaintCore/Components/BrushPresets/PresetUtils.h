#pragma once

#include "qoData.h"
#include "qoIString.h"
#include "qoReference.h"

struct sqlite3_stmt;
class BrushPresetDb;
class ilVQMemoryImg;

// The one place where the brush database turns column values into program
// values and back: typed column reads of a statement's current row, text bound
// in the file's encoding, statement text as UTF-16, and PNG blobs to and from
// flat images.  No table class calls SQLite's text, blob or image functions
// directly.
class PresetUtils
{
public:
    // Largest width and height of an image blob, checked before anything is
    // allocated; images beyond it are neither decoded nor encoded.
    static constexpr int kMaxImageSide = 4096;

    // Column reads.  A NULL column reads as 0, 0.0, false or the empty text.
    static void getColumnValue(int column, int& out, sqlite3_stmt* stmt, BrushPresetDb* db);
    static void getColumnValue(int column, unsigned int& out, sqlite3_stmt* stmt, BrushPresetDb* db);
    static void getColumnValue(int column, long long& out, sqlite3_stmt* stmt, BrushPresetDb* db);
    // True only for exactly 1.
    static void getColumnValue(int column, bool& out, sqlite3_stmt* stmt, BrushPresetDb* db);
    static void getColumnValue(int column, float& out, sqlite3_stmt* stmt, BrushPresetDb* db);
    // Rounded to single precision and widened again: values are stored from floats.
    static void getColumnValue(int column, double& out, sqlite3_stmt* stmt, BrushPresetDb* db);
    // In the database's text encoding; empty without a database.
    static void getColumnValue(int column, qoString::IString& out, sqlite3_stmt* stmt, BrushPresetDb* db);
    // A new buffer holding a copy of the bytes.  A NULL or empty blob empties the
    // reference, so that a row read again into an old object keeps nothing stale.
    static void getColumnValue(int column, qo::Reference<qoData>& out, sqlite3_stmt* stmt, BrushPresetDb* db);

    // Binds text (never NULL; an empty text stays an empty text) in the
    // database's encoding; SQLite copies it.  SQLite's result code.
    static int bindTextColumn(sqlite3_stmt* stmt, int index, const qoString::IString& text, BrushPresetDb* db);

    // Decodes a PNG blob into a new image: grey gives 1 channel, RGB and RGBA 4
    // (RGB with alpha 255), 8 bits per sample (16-bit samples are scaled down).
    // Palette and grey-with-alpha files, sizes beyond kMaxImageSide and broken
    // files give false with the reference emptied.  Rows land in file order.
    static bool translateToImage(const qoData& png, qo::Reference<ilVQMemoryImg>& image);
    // Encodes a 1-channel image as grey and a 4-channel image as RGBA; with flip
    // the rows are stored in reverse order (the image itself is not changed).
    // False, output unchanged, for other images.  The image is not const because
    // reading its attributes brings it up to date.
    static bool translateFromImage(ilVQMemoryImg& image, qo::Reference<qoData>& png, bool flip);

    // Native-order UTF-16 form of a string, made once on demand, for the
    // UTF-16 prepare call.
    class SQLiteIStringToUTF16Converter
    {
    public:
        explicit SQLiteIStringToUTF16Converter(const qoString::IString* text);
        ~SQLiteIStringToUTF16Converter();
        SQLiteIStringToUTF16Converter(const SQLiteIStringToUTF16Converter&) = delete;
        SQLiteIStringToUTF16Converter& operator=(const SQLiteIStringToUTF16Converter&) = delete;

        // Drops the converted form of the previous string.
        void attachString(const qoString::IString* text);
        // Zero-terminated; one zero unit for an empty string; null without a string.
        const unsigned short* getNativeUTF16();

    private:
        void freeBuffer();

        const qoString::IString* m_text; // not owned
        unsigned short* m_units;         // owned, new[]
        int m_count;                     // units, terminator included
    };
};
