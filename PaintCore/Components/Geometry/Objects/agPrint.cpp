#include "agPrint.h"

#include "agObject.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void ag_prstr_stdout(const char* text)
{
    std::printf("%s", text);
}

agPrintHook ag_prstr = ag_prstr_stdout;

agPrintHook ag_init_prstr(agPrintHook hook)
{
    const agPrintHook previous = ag_prstr;
    if (hook)
        ag_prstr = hook;
    return previous;
}

namespace {

bool endsInBreak(const char* format)
{
    const std::size_t length = std::strlen(format);
    return length > 0 && format[length - 1] == '\n';
}

} // namespace

AGI_line::AGI_line(int width) : m_width(width < 2 ? 2 : width > kMostWidth ? kMostWidth : width)
{
    m_text[0] = '\0';
}

void AGI_line::add(const char* format, ...)
{
    m_breakWanted = endsInBreak(format);
    if (m_cut)
        return;
    const int room = m_width - m_length;
    va_list args;
    va_start(args, format);
    const int wanted = std::vsnprintf(m_text + m_length, std::size_t(room), format, args);
    va_end(args);
    if (wanted < 0) {
        m_text[m_length] = '\0';
        return;
    }
    if (wanted >= room) {
        m_cut = true;
        m_length = m_width - 1;
    } else {
        m_length += wanted;
    }
}

void AGI_line::print()
{
    if (m_cut && m_breakWanted)
        m_text[m_length - 1] = '\n';
    if (m_length > 0)
        ag_prstr(m_text);
    m_length = 0;
    m_text[0] = '\0';
    m_cut = m_breakWanted = false;
}

void AGI_printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char text[100];
    const int wanted = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (wanted < 0)
        return;
    if (wanted >= int(sizeof text) && endsInBreak(format))
        text[sizeof text - 2] = '\n';
    ag_prstr(text);
}

int ag_print(ag_ob* ob, int level)
{
    if (!ob || ob->id == 0)
        return -1;
    const ag_class_record* record = ag_get_class_record(unsigned(ob->id));
    if (!record)
        return -1;
    AGI_printf("CLASS: %s\n", record->name);
    if (level == 0)
        return 0;
    return record->print ? record->print(ob, level) : -1;
}
