/*
 * Builds a menu item from its command, texts and plain values, making sure that each text pointer
 * it holds points at a string.
 */
#include "qoMMIconItem.h"

#include <utility>

namespace {
qoMMSharedText orEmpty(qoMMSharedText text)
{
    // The accessors dereference these pointers unchecked, so none may be null. Each null gets a
    // new string, so setTextId() on such a label changes no other text.
    return text ? std::move(text) : std::make_shared<qoString::IString>();
}
} // namespace

qoMMIconItem::qoMMIconItem(unsigned int cmdId, qoMMSharedText text, qoMMSharedText icon,
                           qoMMSharedText rolledOverIcon, qoMMSharedText disabledIcon, bool flag, int first,
                           int second)
    : m_cmdId(cmdId), m_text(orEmpty(std::move(text))), m_icon(orEmpty(std::move(icon))),
      m_rolledOverIcon(orEmpty(std::move(rolledOverIcon))), m_disabledIcon(orEmpty(std::move(disabledIcon))),
      m_flag(flag), m_first(first), m_second(second)
{
}

// Copies the four texts, so the item shares none of them with its caller.
qoMMIconItem::qoMMIconItem(unsigned int cmdId, const qoString::IString& text, const qoString::IString& icon,
                           const qoString::IString& rolledOverIcon, const qoString::IString& disabledIcon)
    : qoMMIconItem(cmdId, std::make_shared<qoString::IString>(text), std::make_shared<qoString::IString>(icon),
                   std::make_shared<qoString::IString>(rolledOverIcon),
                   std::make_shared<qoString::IString>(disabledIcon))
{
}
