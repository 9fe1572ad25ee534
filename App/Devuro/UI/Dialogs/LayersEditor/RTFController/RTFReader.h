#pragma once

#include <string>
#include <vector>

// What the rich text reader finds, as it finds it.
class RTFReaderSink
{
public:
    virtual ~RTFReaderSink() = default;
    // A byte of the text (false) or a Unicode code point (true).
    virtual void addChar(int code, bool isUnicode) = 0;
    // The properties of the text from here on.
    virtual void setFontNumber(int number) = 0;
    virtual void setFontSize(int points) = 0;
    virtual void setColorNumber(int number) = 0;
    virtual void setBold(bool on) = 0;
    virtual void setItalic(bool on) = 0;
    virtual void setUnderline(bool on) = 0;
    virtual void setStruckOut(bool on) = 0;
    // The font table: an entry, a character of its name (a byte of its
    // character set, or a Unicode code point; the raw ";" that ends the
    // entry is none), its character set.
    virtual void addFont(int number) = 0;
    virtual void addFontNameChar(int code, bool isUnicode) = 0;
    virtual void setFontCharset(int charset) = 0;
    // The colour table: a new entry with its red, and the others of the last.
    virtual void addRed(int red) = 0;
    virtual void setGreen(int green) = 0;
    virtual void setBlue(int blue) = 0;
};

// Reads the subset of rich text that text layers are kept in: groups,
// destinations (font table, colour table, skipped ones), control words with
// parameters, hexadecimal and Unicode escapes and binary data.  The text
// comes from recordings, so it is bounded: a control word is cut at 31
// letters, a parameter saturates, a Unicode escape that names no character
// gives U+FFFD, and groups nest at most kMaxGroupDepth deep.
class RTFReader
{
public:
    enum Error : int {
        kOK = 0,
        kStackUnderflow = 1, // a closing brace without an open group
        kStackOverflow = 2,  // groups nested too deep
        kUnmatchedBrace = 3, // the text ended inside a group
        kInvalidHex = 4,     // a byte that is no hexadecimal digit after \'
        kBadTable = 5,       // a property row without a handler
        kAssertion = 6,      // an input state no case handles
        kEndOfFile = 7,      // the text ended inside a control word
    };
    static const int kMaxGroupDepth = 1000;

    explicit RTFReader(RTFReaderSink& sink) : m_sink(sink) {}
    // Reads the whole text to the sink; the first error ends it.
    Error parse(const std::string& text);

private:
    enum Destination { kNormal, kSkip, kFontTable, kColorTable };
    enum InputState { kInputNormal, kInputBinary, kInputHex };
    struct Saved
    {
        Destination destination;
        InputState input;
    };

    int next(); // the next byte, -1 at the end
    void back() { --m_at; }
    Error parseKeyword();
    Error translateKeyword(const std::string& keyword, long parameter, bool hasParameter);
    void parseChar(int c);
    void applyProperty(int property, long value);

    RTFReaderSink& m_sink;
    const std::string* m_text = nullptr;
    size_t m_at = 0;
    Destination m_destination = kNormal;
    InputState m_input = kInputNormal;
    std::vector<Saved> m_saved;
    long m_binaryLeft = 0;
    bool m_skipIfUnknown = false;
    int m_hexDigits = 0;
    int m_hexValue = 0;
};
