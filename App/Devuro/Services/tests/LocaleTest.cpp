// The services' locale codes from the user's preferred language, through a
// fake language manager, and the desktop's manager itself, run in a program
// of its own for each LANGUAGE.

#include <string>

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "TempTree.h"
#include "qoLocaleLanguageManager.h"
#include "qoMacLocaleLanguageManager.h"
#include "qoURL.h"

namespace {

// Passed to qoURL in place of the desktop's manager, so a test sets the preferred language without
// touching the environment.
class FakeLanguageManager : public qoLocaleLanguageManager
{
public:
    explicit FakeLanguageManager(const wchar_t* code) : m_code(code) {}
    qoString::IString getPreferredLanguageCode() override { return m_code; }

private:
    qoString::IString m_code;
};

TEST(LocaleCodes, FromThePreferredLanguage)
{
    // The short form is what getLocale gives when its first argument is true. It is not just the
    // front of the locale: zh-tw gives zh-hk. Codes are matched exactly and by letter case, so
    // "JA" and "en-GB" fall back to English just as the unlisted "nl" does.
    const struct { const wchar_t* language; const char* locale; const char* shortForm; } cases[] = {
        {L"en", "en-US", "en"},      {L"ja", "ja-JP", "ja"},       {L"fr", "fr-FR", "fr"},
        {L"de", "de-DE", "de"},      {L"es", "es-ES", "es"},       {L"it", "it-IT", "it"},
        {L"ko", "ko-KR", "ko"},      {L"ru", "ru-RU", "ru"},       {L"zh-cn", "zh-CN", "zh-cn"},
        {L"zh-tw", "zh-TW", "zh-hk"}, {L"pt", "pt-BR", "pt"},      {L"pt-BR", "pt-BR", "pt"},
        {L"en-GB", "en-US", "en"},   {L"JA", "en-US", "en"},       {L"nl", "en-US", "en"},
        {L"", "en-US", "en"},
    };
    for (const auto& c : cases) {
        FakeLanguageManager manager(c.language);
        EXPECT_EQ(toStd(qoURL::getLocale(false, &manager)), c.locale) << toStd(c.language);
        EXPECT_EQ(toStd(qoURL::getLocale(true, &manager)), c.shortForm) << toStd(c.language);
    }
}

TEST(LocaleCodes, PlatformFormsOfLanguageTags)
{
    // The platform form drops what the services have no use for. A script decides before the
    // region, so zh-Hans-HK is zh-cn while zh_HK is zh-tw. Only pt_BR keeps its region; pt-PT
    // becomes pt and so ends as pt-BR. "C" and the empty tag give an empty form, which falls back
    // to English.
    const struct { const wchar_t* tag; const char* form; const char* locale; const char* shortForm; } cases[] = {
        {L"en", "en", "en-US", "en"},
        {L"ja-JP", "ja", "ja-JP", "ja"},
        {L"ja_JP.UTF-8", "ja", "ja-JP", "ja"},
        {L"zh-Hans", "zh-cn", "zh-CN", "zh-cn"},
        {L"zh-Hans-HK", "zh-cn", "zh-CN", "zh-cn"},
        {L"zh_CN", "zh-cn", "zh-CN", "zh-cn"},
        {L"zh_SG", "zh-cn", "zh-CN", "zh-cn"},
        {L"zh", "zh-cn", "zh-CN", "zh-cn"},
        {L"zh-Hant", "zh-tw", "zh-TW", "zh-hk"},
        {L"zh-Hant-TW", "zh-tw", "zh-TW", "zh-hk"},
        {L"zh_TW", "zh-tw", "zh-TW", "zh-hk"},
        {L"zh_HK", "zh-tw", "zh-TW", "zh-hk"},
        {L"pt", "pt", "pt-BR", "pt"},
        {L"pt_BR", "pt-BR", "pt-BR", "pt"},
        {L"pt-PT", "pt", "pt-BR", "pt"},
        {L"en-GB", "en", "en-US", "en"},
        {L"de-AT", "de", "de-DE", "de"},
        {L"C", "", "en-US", "en"},
        {L"", "", "en-US", "en"},
    };
    for (const auto& c : cases) {
        const qoString::IString form = qoMacLocaleLanguageManager::platformForm(c.tag);
        EXPECT_EQ(toStd(form), c.form) << toStd(c.tag);
        // The form goes on through the same lookup as a real preferred language, so each row
        // checks the whole way from tag to code.
        FakeLanguageManager manager(form.asWChar());
        EXPECT_EQ(toStd(qoURL::getLocale(false, &manager)), c.locale) << toStd(c.tag);
        EXPECT_EQ(toStd(qoURL::getLocale(true, &manager)), c.shortForm) << toStd(c.tag);
    }
}

// The desktop's manager caches the languages it reads, so each LANGUAGE gets
// a program of its own.
std::string preferredLanguageWith(const char* language)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These variables can outrank LANG, so the developer's own values must not reach the probe.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // A null language leaves LANGUAGE unset.
    if (language)
        environment.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(language));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(LOCALE_PROBE), QStringList());
    // No row expects this text, so a probe that hangs or fails shows up as a failed comparison.
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return "<probe failed>";
    // The probe ends its line with a newline, which the expected answers do not have.
    return probe.readAllStandardOutput().trimmed().toStdString();
}

// The third word comes from getLanguageCode(), which gives a bare "zh" where the short form of the
// locale would be zh-cn or zh-hk. For "nl" the preferred language stays Dutch while both codes
// fall back to English.
TEST(LocaleCodes, TheDesktopsLanguages)
{
    // The preferred language, the locale code and the language code.
    const struct { const char* language; const char* answer; } cases[] = {
        {"ja", "ja ja-JP ja"},          {"zh_CN", "zh-cn zh-CN zh"}, {"zh_TW", "zh-tw zh-TW zh"},
        {"pt_BR", "pt-BR pt-BR pt"},    {"de", "de de-DE de"},       {"fr_FR:en", "fr fr-FR fr"},
        {"nl", "nl en-US en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(preferredLanguageWith(c.language), c.answer) << c.language;
}

} // namespace
