/*
 * Builds the format list for a panel and picks the entry it starts on. The branches of forPanel
 * test the animation flag first, then export, then the export kind, so a later argument counts
 * only when the earlier ones let it. An empty list is a valid answer, which defaultEntry turns
 * into -1.
 */
#include "TpSaveFormats.h"

#include "qoExportOptions.h"

const wchar_t* const TpSaveFormats::kFlipbookExtension = L"ikva";

namespace {

TpSaveFormat entry(const wchar_t* title, std::vector<qoString::IString> extensions, const wchar_t* typeName,
                   bool psdInTiff = false)
{
    return TpSaveFormat{qoString::IString(title), std::move(extensions), qoString::IString(typeName), psdInTiff};
}

TpSaveFormat tiff() { return entry(L"TIFF", {L"tif", L"tiff"}, L"TIFF"); }

// The picture entries after TIFF, in the list's order.
std::vector<TpSaveFormat> pictureEntriesAfterTiff()
{
    // The first and last entries of the joined list both allow tif and tiff, so an extension alone
    // cannot tell them apart; m_psdInTiff does.
    return {
        entry(L"JPEG", {L"jpg", L"jpeg", L"jpe"}, L"JPEG"),
        entry(L"PNG", {L"png"}, L"PNG"),
        entry(L"BMP", {L"bmp"}, L"BMP"),
        entry(L"Adobe Photoshop PSD", {L"psd"}, L""),
        entry(L"Adobe Photoshop TIFF", {L"tif", L"tiff"}, L"", true),
    };
}

} // namespace

std::vector<TpSaveFormat> TpSaveFormats::forPanel(bool forExport, bool forAnimation, int exportKind)
{
    if (!forAnimation) {
        std::vector<TpSaveFormat> formats{tiff()};
        // The returned vector lives until the loop ends, so its entries can be moved out instead
        // of copied.
        for (TpSaveFormat& format : pictureEntriesAfterTiff())
            formats.push_back(std::move(format));
        // Only the picture list gets this entry, which makes seven: TIFF, the five after it and
        // this one. The kTIFF export below stops at six.
        formats.push_back(entry(L"Torvix QVM", {L"qvm"}, L""));
        return formats;
    }
    if (!forExport)
        return {entry(L"Inkmoor Animation", {kFlipbookExtension}, kFlipbookExtension)};
    switch (exportKind) {
    case qoExportOptions::kPNGSequence:
        return {entry(L"PNG Sequence", {L"png"}, L"PNG")};
    case qoExportOptions::kPSDSequence:
        return {entry(L"PSD Sequence", {L"psd"}, L"PSD")};
    case qoExportOptions::kMOV:
        return {entry(L"MOV", {L"mov"}, L"MOV")};
    case qoExportOptions::kNotProduced:
        return {entry(L"WMV", {L"wmv"}, L"WMV")};
    case qoExportOptions::kMP4:
        return {entry(L"MP4", {L"mp4"}, L"MP4")};
    case qoExportOptions::kAnimatedGIF:
        return {entry(L"GIF", {L"gif"}, L"GIF")};
    case qoExportOptions::kTIFF: {
        std::vector<TpSaveFormat> formats{tiff()};
        for (TpSaveFormat& format : pictureEntriesAfterTiff())
            formats.push_back(std::move(format));
        return formats;
    }
    default:
        return {};
    }
}

// The title decides for pictures only, and the first match wins. In the picture list "Adobe
// Photoshop PSD" gives 4, after TIFF, JPEG, PNG and BMP; an unmatched title gives 0.
int TpSaveFormats::defaultEntry(const std::vector<TpSaveFormat>& formats, bool forAnimation,
                                const qoString::IString& defaultTitle)
{
    if (formats.empty())
        return -1;
    if (!forAnimation)
        for (size_t i = 0; i < formats.size(); ++i)
            if (formats[i].m_title == defaultTitle)
                return int(i);
    return 0;
}

qoString::IString TpSaveFormats::defaultTitle(bool forExport, bool forAnimation, int exportKind, bool tiffByDefault)
{
    // Export is tested before animation, so a flipbook being exported is titled by its kind and
    // not by its package.
    if (forExport) {
        if (exportKind == qoExportOptions::kTIFF)
            return qoString::IString(L"TIFF");
        return qoString::IString(exportKind == qoExportOptions::kPSDSequence ? L"psd" : L"png");
    }
    if (forAnimation)
        return qoString::IString(kFlipbookExtension);
    return qoString::IString(tiffByDefault ? L"TIFF" : L"Adobe Photoshop PSD");
}
