/*
 * Gives the desktop's first language in the short form the locale codes use.
 * getPreferredLanguageCode() takes the head of Qt's list, and platformForm() cuts it down, keeping
 * a region just for Chinese and Brazilian Portuguese: "ja_JP.UTF-8" splits into ja, JP, UTF and 8
 * and gives "ja".
 */
#include "qoMacLocaleLanguageManager.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

qoString::IString qoMacLocaleLanguageManager::getPreferredLanguageCode()
{
    const QStringList languages = QLocale::system().uiLanguages();
    if (languages.isEmpty())
        return qoString::IString();
    return platformForm(qoString::IString(languages.first().toUtf8().constData(), qoString::UTF8));
}

qoString::IString qoMacLocaleLanguageManager::platformForm(const qoString::IString& tag)
{
    const QStringList parts =
        QString::fromUtf8(tag.asUTF8()).split(QRegularExpression(QStringLiteral("[-_.@]")), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return qoString::IString();
    const QString language = parts.first().toLower();
    // The C locale names no language.
    if (language == QLatin1String("c") || language == QLatin1String("posix"))
        return qoString::IString();
    if (language == QLatin1String("zh")) {
        // Traditional by its script, else by the regions that write it.
        bool traditional = false;
        // The first subtag that decides wins: "zh-Hans-HK" stops at hans and gives "zh-cn", while
        // "zh-HK" gives "zh-tw". A bare "zh" counts as simplified.
        for (const QString& part : parts.mid(1)) {
            const QString subtag = part.toLower();
            if (subtag == QLatin1String("hans"))
                break;
            if (subtag == QLatin1String("hant") || subtag == QLatin1String("tw") || subtag == QLatin1String("hk") ||
                subtag == QLatin1String("mo")) {
                traditional = true;
                break;
            }
        }
        return traditional ? L"zh-tw" : L"zh-cn";
    }
    // The region may stand anywhere after the language; "pt-PT" falls through to plain "pt".
    if (language == QLatin1String("pt") && QStringList(parts.mid(1)).contains(QStringLiteral("br"), Qt::CaseInsensitive))
        return L"pt-BR";
    return qoString::IString(language.toUtf8().constData(), qoString::UTF8);
}
