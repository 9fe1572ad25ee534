#pragma once

#include <map>
#include <memory>
#include <typeindex>

// The base of every port: the shell's view of a subsystem it calls.  A port's
// own operations give the "absent" answer (no document, nothing visible, false,
// empty); an adapter of the subsystem derives from the port and answers for
// real.
class TpPort
{
public:
    virtual ~TpPort();
};

// One object per port.  Each subsystem fills in its adapters through one
// explicit registration function called at start-up (static self-registration
// would be dropped by the linker); until then a port answers with its base.
// Main thread only.
class TpServiceRegistry
{
public:
    static TpServiceRegistry& theOne();

    // The adapter registered for Port, else Port's absent answers.
    template <class Port>
    Port& get()
    {
        auto found = m_adapters.find(std::type_index(typeid(Port)));
        if (found == m_adapters.end())
            return absent<Port>();
        return static_cast<Port&>(*found->second);
    }

    // Whether a subsystem answers for Port: its part is built and up.
    template <class Port>
    bool has() const
    {
        return m_adapters.count(std::type_index(typeid(Port))) != 0;
    }

    // Makes adapter (owned from now on) answer for Port, replacing the one
    // registered before; returns it, so that a test keeps a handle on its fake.
    template <class Port, class Adapter>
    Adapter& install(std::unique_ptr<Adapter> adapter)
    {
        static_assert(std::is_base_of<Port, Adapter>::value, "an adapter derives from its port");
        Adapter& installed = *adapter;
        m_adapters[std::type_index(typeid(Port))] = std::move(adapter);
        return installed;
    }

    // Port answers "absent" again.
    template <class Port>
    void remove()
    {
        m_adapters.erase(std::type_index(typeid(Port)));
    }

    // Every port answers "absent" again.
    void clear() { m_adapters.clear(); }

private:
    template <class Port>
    static Port& absent()
    {
        static Port sAbsent;
        return sAbsent;
    }

    std::map<std::type_index, std::unique_ptr<TpPort>> m_adapters;
};

// The port as the shell calls it.
template <class Port>
Port& tpPort()
{
    return TpServiceRegistry::theOne().get<Port>();
}
