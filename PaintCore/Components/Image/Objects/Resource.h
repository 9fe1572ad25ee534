#pragma once

// Intrusively counted base of the engine's shared objects (layers, painters,
// filters, stamps...), held with ref()/unref() or qo::Reference.  A new resource
// has a count of 0; the release that brings the count to 0, or one made at 0
// (the creator letting go of an object nobody referenced), cleans it up and
// destroys it at once.  Every resource takes a process-unique id from 1 on; ids
// are never reused.  Counts are plain integers: one thread at a time.
class Resource
{
public:
    Resource();
    // A copy is a new resource: its own id, no references yet.
    Resource(const Resource&);
    Resource& operator=(const Resource&) { return *this; }
    virtual ~Resource();

    virtual void ref() const;
    virtual void unref() const;
    virtual int ref_count() const;
    // Releases at once, exactly like unref().
    virtual void unref_deferred() const;
    // Runs just before the last release destroys the object.
    virtual void cleanup();
    virtual void add_ref() const;
    virtual void release_ref() const;
    virtual int ResourceID() const;

    // The id given to the most recent resource; 0 before the first.
    static int IDCounter_;

private:
    void release() const;

    mutable int m_count;
    int m_id;
};
