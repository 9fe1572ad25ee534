/*
 * Counts references and destroys the object; unref(), unref_deferred() and release_ref() all lead
 * to release() unless overridden.
 */
#include "Resource.h"

int Resource::IDCounter_ = 0;

Resource::Resource() : m_count(0), m_id(++IDCounter_) {}

Resource::Resource(const Resource&) : Resource() {}

Resource::~Resource() = default;

void Resource::ref() const
{
    ++m_count;
}

void Resource::unref() const
{
    release();
}

int Resource::ref_count() const
{
    return m_count;
}

void Resource::unref_deferred() const
{
    release();
}

void Resource::cleanup() {}

void Resource::add_ref() const
{
    ref();
}

void Resource::release_ref() const
{
    unref();
}

void Resource::release() const
{
    if (m_count > 0 && --m_count > 0)
        return;
    // Must precede delete: once the base destructor runs, a derived override of cleanup() can no
    // longer be reached.
    const_cast<Resource*>(this)->cleanup();
    delete this;
}

int Resource::ResourceID() const
{
    return m_id;
}
