/*
 * Gives the file prompts their fallback behaviour: the folder is ignored, the name kept, and
 * opening by extension list answers 1, as cancelled, unless a subclass overrides it.
 */
#include "TpFileBrowserControllerImpl.h"

TpFileBrowserControllerImpl::~TpFileBrowserControllerImpl() = default;

void TpFileBrowserControllerImpl::setDefaultDirectory(const qoString::IString&) {}

void TpFileBrowserControllerImpl::setDefaultName(const qoString::IString& name) { m_defaultName = name; }

int TpFileBrowserControllerImpl::showOpen(const qoString::IString&) { return 1; }

void TpFileBrowserControllerImpl::splitExtensions(const qoString::IString& text, std::vector<qoString::IString>& parts)
{
    size_t start = 0;
    while (start <= text.length()) {
        size_t end = text.find(L';', start);
        if (end == qoString::IString::npos)
            end = text.length();
        // In ".png;;.jpg" the second pass has start 5 and end 5, an empty part, which is skipped.
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}
