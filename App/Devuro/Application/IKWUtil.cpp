#include "IKWUtil.h"

#include "TpDesignProgramSearch.h"
#include "TpExchangeFolder.h"
#include "qoPathText.h"

namespace IKWUtil {

namespace {

TpExchangeFolder& exchangeFolder()
{
    static TpExchangeFolder sFolder(TpExchangeFolder::thisProcess());
    return sFolder;
}

} // namespace

qoString::IString tmpFilenameExchanging(const qoString::IString& documentPath)
{
    return exchangeFolder().newFileName(documentPath);
}

qoString::IString IKWBundlePath()
{
    return qoOS::fromUTF8(TpDesignProgramSearch(TpDesignProgramSearch::thisProcess()).find().c_str());
}

void removeEarlierExchangeFiles()
{
    exchangeFolder().removeEarlierFiles();
}

} // namespace IKWUtil
