#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "RTFReader.h"
#include "qoIString.h"
#include "qoReference.h"

class LayerTextObj;
struct TxtStyle;

// Converts the text of a text layer to the rich text (RTF) that recordings
// keep it in, and back, all in memory.  The writer writes one fixed dialect;
// its font and colour tables grow across writes (a read empties them), so a
// written table may list entries its runs do not use.  Character sets are
// converted with their code pages, never through the process's locale.
class RTFController : private RTFReaderSink
{
public:
    static RTFController* theOne();

    // The text object as RTF.
    qoString::IString GetRTFStringFromTextObject(LayerTextObj* text);
    // A new text object from RTF: what could be read of it, also after an
    // error (logged); scales 1, rotation 0, pivot (0, 0), size 0.
    qo::Reference<LayerTextObj> GetTextObjectFromRTFString(const qoString::IString& rtf);
    // The reader's verdict on the last text read.
    RTFReader::Error lastError() const { return m_lastError; }

private:
    // A character of a font's name: a byte in the font's character set, or
    // the code point of a character the set does not spell back.
    struct NameChar
    {
        int code = 0;
        bool isUnicode = false;
    };
    struct FontInfo
    {
        int number = 0;
        std::vector<NameChar> nameChars;
        int charset = 0;
    };
    struct StringInfo
    {
        std::vector<int> chars; // bytes in the font's character set, or code points
        int fontNumber = 0;
        int fontSize = 0;
        int colorNumber = 0; // 1-based; 0 none
        bool bold = false, italic = false, underline = false, struckOut = false;
        bool isUnicode = false;
    };
    struct ColorInfo
    {
        int red = 0, green = 0, blue = 0;
    };

    // What the written text ends in, for the first byte of the next run's
    // text: a control word, a Unicode character's replacement "?", or text.
    enum class Ending { kControlWord, kReplacement, kText };

    RTFController() = default;

    void AddFontToList(const std::string& name, int charset);
    // The name as characters of the character set where they decode back to
    // it and their bytes fit a font table entry, and as code points where
    // not, so that a run finds its font by the name whatever the name.
    static std::vector<NameChar> spell(const std::u32string& name, int charset);
    void AddStringToList(const char* text, const TxtStyle& style, std::vector<StringInfo>& runs);
    std::string SaveAllLists(const std::vector<StringInfo>& runs) const;
    static void SaveFont(std::string& out, const FontInfo& font);
    static void SaveText(std::string& out, const StringInfo& run, Ending& ending);
    // Whether the runs' last character is a line feed or a carriage return
    // (as a byte of any code page or a code point).
    static bool endsInLineEnd(const std::vector<StringInfo>& runs);
    qo::Reference<LayerTextObj> GetTextObjectFromStringList();
    const FontInfo* fontByNumber(int number) const;
    // The run's font, or the default one (number 0) for a number the table
    // lacks; null when neither is there.
    const FontInfo* fontOfRun(const StringInfo& run) const;
    std::string GetStringInfo(const StringInfo& run) const;
    static std::u32string decodedName(const FontInfo& font);
    std::string GetFontNameByIndex(size_t index) const;
    std::string GetFontNameByStringInfo(const StringInfo& run) const;

    // ---- the reader's findings --------------------------------------------
    void addChar(int code, bool isUnicode) override;
    void setFontNumber(int number) override { runToChange().fontNumber = number; }
    void setFontSize(int points) override { runToChange().fontSize = points; }
    void setColorNumber(int number) override { runToChange().colorNumber = number; }
    void setBold(bool on) override { runToChange().bold = on; }
    void setItalic(bool on) override { runToChange().italic = on; }
    void setUnderline(bool on) override { runToChange().underline = on; }
    void setStruckOut(bool on) override { runToChange().struckOut = on; }
    void addFont(int number) override;
    void addFontNameChar(int code, bool isUnicode) override;
    void setFontCharset(int charset) override;
    void addRed(int red) override;
    void setGreen(int green) override;
    void setBlue(int blue) override;
    // The run a property change applies to: a new one after text.
    StringInfo& runToChange();
    void AddStringInfo();
    FontInfo* currentFont();

    std::mutex m_busy; // one conversion at a time
    int m_currentFontNumber = 0;
    bool m_textSinceChange = false;
    std::vector<FontInfo> m_fontList;
    std::vector<StringInfo> m_stringList;
    std::vector<ColorInfo> m_colorList;
    RTFReader::Error m_lastError = RTFReader::kOK;
};
