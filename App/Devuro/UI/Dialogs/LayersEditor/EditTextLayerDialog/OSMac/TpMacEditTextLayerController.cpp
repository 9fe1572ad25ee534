/*
 * Maps a text object's runs to a rich text document and back. formatOf and styleOf carry the
 * style, one in each direction, and both go through QFont and QColor, so a run comes back with
 * what those two hold. A document has blocks where the text has line feeds, so the way back puts
 * each boundary onto the run before it. The object it makes has neutral placement, and a caller
 * that has one must put it back.
 */
#include "TpMacEditTextLayerController.h"

#include <string>
#include <vector>

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "LayerTextObj.h"
#include "RTFCodePages.h"

namespace {

// Absorbs the rounding of a trip through QColor at both ends of the range: 0.99995 gives 1 and
// 0.00005 gives 0, while 0.5 stays as it is.
float component(qreal value)
{
    const float v = float(value);
    return v < 0.0001f ? 0.0f : v > 0.9999f ? 1.0f : v;
}

QTextCharFormat formatOf(const TxtStyle& style)
{
    QTextCharFormat format;
    QFont font(QString::fromUtf8(style.fontName));
    // QFont takes only sizes above 0, so a zero, negative or NaN size is set as 1 point.
    font.setPointSizeF(style.size > 0 ? double(style.size) : 1.0);
    font.setBold(style.bold != 0);
    font.setItalic(style.italic != 0);
    font.setUnderline(style.underline != 0);
    font.setStrikeOut(style.strikethrough != 0);
    format.setFont(font);
    format.setForeground(QColor::fromRgbF(double(style.red), double(style.green), double(style.blue),
                                          double(style.alpha)));
    return format;
}

TxtStyle styleOf(const QTextCharFormat& format)
{
    TxtStyle style;
    const QFont font = format.font();
    // Cut before the copy, leaving a byte for the NUL: snprintf alone would cut by bytes and could
    // split a character.
    const std::string family = RTFCodePages::cutUTF8(font.family().toStdString(), TxtStyle::kFontNameBytes - 1);
    std::snprintf(style.fontName, sizeof style.fontName, "%s", family.c_str());
    style.size = float(font.pointSizeF());
    style.bold = font.bold();
    style.italic = font.italic();
    style.underline = font.underline();
    style.strikethrough = font.strikeOut();
    // A format with no foreground set counts as black.
    const QColor colour = format.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : format.foreground().color();
    style.red = component(colour.redF());
    style.green = component(colour.greenF());
    style.blue = component(colour.blueF());
    style.alpha = component(colour.alphaF());
    // A character format has no character set, so the one a run came with is not kept.
    style.charSet = 0;
    return style;
}

} // namespace

std::unique_ptr<QTextDocument> TpMacEditTextLayerController::getAttributedStringFromTextObject(LayerTextObj* text)
{
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    // The space is there to carry the format: an empty document would have no character to show
    // the size and colour.
    if (!text || text->getCount() == 0) {
        TxtStyle space;
        space.fontName[0] = '\0';
        space.size = 36;
        space.red = space.green = space.blue = 0;
        QTextCharFormat format = formatOf(space);
        format.setFontFamily(QFont().family());
        cursor.insertText(QStringLiteral(" "), format);
        return document;
    }
    // insertText starts a new block at a line feed, so one run "a\nb" comes back as two, "a\n" and
    // "b".
    for (int i = 0; i < text->getCount(); ++i)
        cursor.insertText(QString::fromUtf8(text->getTextString(i)), formatOf(*text->getTextStyle(i)));
    return document;
}

qo::Reference<LayerTextObj> TpMacEditTextLayerController::getTextObjectFromAttributedString(const QTextDocument& text)
{
    std::vector<std::string> strings;
    std::vector<TxtStyle> styles;
    if (!text.isEmpty()) {
        for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
            if (block != text.begin()) {
                // The line feed between blocks goes with the last run before it.
                if (strings.empty()) {
                    // Blocks before the first text have no run to take their line feed, so an
                    // empty one is made in the format of the block before: an empty line and then
                    // "x" give "\n" and "x".
                    strings.emplace_back();
                    styles.push_back(styleOf(block.previous().charFormat()));
                }
                strings.back() += '\n';
            }
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid() || fragment.length() == 0)
                    continue;
                QString shown = fragment.text();
                shown.replace(QChar::LineSeparator, QLatin1Char('\n'));
                strings.push_back(shown.toStdString());
                styles.push_back(styleOf(fragment.charFormat()));
            }
        }
    }
    // Gathered only once the strings are complete, since growing the vector moves them and would
    // leave earlier pointers dangling.
    std::vector<const char*> pointers;
    for (const std::string& s : strings)
        pointers.push_back(s.c_str());
    return qo::Reference<LayerTextObj>(new LayerTextObj(pointers.empty() ? nullptr : pointers.data(),
                                                        styles.empty() ? nullptr : styles.data(),
                                                        int(strings.size()), 1, 1, 0, LayerTextObj::Point(0, 0)));
}
