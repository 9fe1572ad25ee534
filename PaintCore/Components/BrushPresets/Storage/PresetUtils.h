#pragma once

#include "qoData.h"
#include "qoIString.h"
#include "qoReference.h"

struct sqlite3_stmt;
class PresetDatabase;
class ilVQMemoryImg;

// The one place where a preset file turns column values into program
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
    // Largest image blob read from a file: more than a PNG of a kMaxImageSide
    // square in RGBA can take even when stored uncompressed, chunk and block
    // overhead included.  A larger blob cannot hold an image this store reads.
    static constexpr long long kMaxImageBlobBytes =
        (1LL + 4LL * kMaxImageSide) * kMaxImageSide + (1LL + 4LL * kMaxImageSide) * kMaxImageSide / 16;

    // Column reads.  A NULL column reads as 0, 0.0, false or the empty text.
    static void getColumnValue(int column, int& out, sqlite3_stmt* stmt, const PresetDatabase* db);
    static void getColumnValue(int column, unsigned int& out, sqlite3_stmt* stmt, const PresetDatabase* db);
    static void getColumnValue(int column, long long& out, sqlite3_stmt* stmt, const PresetDatabase* db);
    // True only for exactly 1.
    static void getColumnValue(int column, bool& out, sqlite3_stmt* stmt, const PresetDatabase* db);
    static void getColumnValue(int column, float& out, sqlite3_stmt* stmt, const PresetDatabase* db);
    // Rounded to single precision and widened again: values are stored from floats.
    static void getColumnValue(int column, double& out, sqlite3_stmt* stmt, const PresetDatabase* db);
    // In the database's text encoding; empty without a database.
    static void getColumnValue(int column, qoString::IString& out, sqlite3_stmt* stmt, const PresetDatabase* db);
    // A new buffer holding a copy of the bytes.  A NULL or empty blob empties the
    // reference, so that a row read again into an old object keeps nothing stale;
    // so does a blob larger than kMaxImageBlobBytes, which is not copied.
    static void getColumnValue(int column, qo::Reference<qoData>& out, sqlite3_stmt* stmt, const PresetDatabase* db);

    // Binds text (never NULL; an empty text stays an empty text) in the
    // database's encoding; SQLite copies it.  SQLite's result code.
    static int bindTextColumn(sqlite3_stmt* stmt, int index, const qoString::IString& text, const PresetDatabase* db);

    // Whether SQLite's numeric affinity would store the text as a number (an
    // integer or real literal, blanks around it allowed): such an id would not
    // come back as it was written into a STRING column.
    static bool isNumericText(const qoString::IString& text);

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

    // Reads one row of a statement for the table row readers, which take
    // columns by position.  A column past the row's end, or one holding a value
    // of another kind (text where a number belongs, a blob where a text or
    // number belongs, anything but a blob where a blob belongs), leaves the
    // output as it was, so that it keeps its default; read() then says false.
    // NULL reads as the getters above read it.
    class RowReader
    {
    public:
        RowReader(sqlite3_stmt* stmt, const PresetDatabase* db);

        int getColumnCount() const { return m_count; }
        bool read(int column, int& out) const;
        bool read(int column, bool& out) const;
        bool read(int column, float& out) const;
        bool read(int column, double& out) const;
        bool read(int column, long long& out) const;
        bool read(int column, qoString::IString& out) const;
        bool read(int column, qo::Reference<qoData>& out) const;

    private:
        bool isNumber(int column) const;
        bool isText(int column) const;

        sqlite3_stmt* m_stmt;
        const PresetDatabase* m_db; // not owned
        int m_count;
    };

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
