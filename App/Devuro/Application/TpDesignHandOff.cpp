/*
 * Saves the current document as a temporary TIFF, looks up the sibling program and starts it on
 * that copy. The copy comes first, so a message box appears only once a copy exists. launch()
 * builds the whole set-up of the new process and keeps nothing afterwards.
 */
#include "TpDesignHandOff.h"

#include <QProcess>
#include <QProcessEnvironment>

#include "IKWUtil.h"
#include "TpDevuroMenuManager.h"
#include "qoAlertMessage.h"
#include "qoResourceManager.h"

namespace TpDesignHandOff {

namespace {

const char* const kHost = "InkmoorZarin";

QString toQt(const qoString::IString& text)
{
    // A null from asUTF8() becomes an empty string.
    const char* bytes = text.asUTF8();
    return QString::fromUtf8(bytes ? bytes : "");
}

// Why the command did nothing.
void say(const wchar_t* title, const wchar_t* text)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    qoAlertMessage::showMessageDialog(resources->localizedString(qoString::IString(title)),
                                      resources->localizedString(qoString::IString(text)), qoAlertMessage::kWarning,
                                      qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
}

} // namespace

const char* const kHostVariable = "com.brvk.ikw.args.host";

bool handOff(TpDevuroMenuManager& menuManager)
{
    const qoString::IString exchangeFile = menuManager.saveAsTmpTiffFile();
    if (exchangeFile.isEmpty())
        return false;
    const qoString::IString program = IKWUtil::IKWBundlePath();
    if (program.isEmpty()) {
        say(L"Inkmoor Wendrel is not installed.", L"Install it to send the image to it.");
        return false; // the copy goes at the next start
    }
    if (!launch(program, exchangeFile)) {
        say(L"Inkmoor Wendrel could not be started.", L"The image was not sent.");
        return false;
    }
    return true;
}

bool launch(const qoString::IString& program, const qoString::IString& exchangeFile)
{
    QProcess process;
    process.setProgram(toQt(program));
    process.setArguments({QStringLiteral("-host"), QString::fromLatin1(kHost), toQt(exchangeFile)});
    // Starts from the full system environment because setProcessEnvironment() replaces what the
    // child would inherit; with the host variable alone it would lose PATH and the rest.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kHostVariable), QString::fromLatin1(kHost));
    process.setProcessEnvironment(environment);
    // Detached, so the program outlives the local QProcess, whose destructor would otherwise end
    // it.
    return process.startDetached();
}

} // namespace TpDesignHandOff
