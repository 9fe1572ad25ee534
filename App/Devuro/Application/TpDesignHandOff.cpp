#include "TpDesignHandOff.h"

#include <QProcess>
#include <QProcessEnvironment>

#include "IKWUtil.h"
#include "TpDevuroMenuManager.h"

namespace TpDesignHandOff {

namespace {

const char* const kHost = "InkmoorZarin";

QString toQt(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return QString::fromUtf8(bytes ? bytes : "");
}

} // namespace

const char* const kHostVariable = "com.brvk.ikw.args.host";

bool handOff(TpDevuroMenuManager& menuManager)
{
    const qoString::IString exchangeFile = menuManager.saveAsTmpTiffFile();
    if (exchangeFile.isEmpty())
        return false;
    const qoString::IString program = IKWUtil::IKWBundlePath();
    if (program.isEmpty())
        return false; // the copy goes at the next start
    return launch(program, exchangeFile);
}

bool launch(const qoString::IString& program, const qoString::IString& exchangeFile)
{
    QProcess process;
    process.setProgram(toQt(program));
    process.setArguments({QStringLiteral("-host"), QString::fromLatin1(kHost), toQt(exchangeFile)});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kHostVariable), QString::fromLatin1(kHost));
    process.setProcessEnvironment(environment);
    return process.startDetached();
}

} // namespace TpDesignHandOff
