/*
 * Remembers whether the variable was set as well as its text, so that an unset one is removed
 * again and not left empty.
 */
#include "ScopedEnvironment.h"

#include <cstdlib>

ScopedEnvironment::ScopedEnvironment(const char* name, const std::string& value) : m_name(name)
{
    const char* old = std::getenv(name);
    m_hadOld = old != nullptr;
    // Copied before setenv, which may overwrite what getenv points to.
    if (old)
        m_old = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (m_hadOld)
        setenv(m_name.c_str(), m_old.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}
