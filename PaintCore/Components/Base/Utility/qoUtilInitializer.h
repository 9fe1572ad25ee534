#ifndef QOUTILINITIALIZER_H
#define QOUTILINITIALIZER_H

// Base of static objects that register themselves at program start, so that a
// component's set-up can be found in one list.  The list lives as long as the
// process; nothing runs it, so a set-up must also happen on first use.

namespace qoUtil {

class Initializer {
public:
    virtual void initialize() = 0;
    virtual void finalize();
    virtual ~Initializer();

    // The name of the source file that declares the object, usually __FILE__.
    const char* fileName() const { return m_fileName; }

    // Registers the object; the constructor already does, and a second
    // registration is ignored.
    void addInit();

protected:
    explicit Initializer(const char* fileName);

private:
    const char* m_fileName;
};

} // namespace qoUtil

#endif
