#ifndef QORTBSIGNAL_H
#define QORTBSIGNAL_H

#include "qoRTBSignalBase.h"

// Typed signals: `send` calls every connection, newest first.  Their `addCallback`
// accepts only callables of the matching arity and argument types; the untyped forms
// stay reachable through `SignalBase` for code that holds a plain base pointer.

namespace qoRTB {

class SignalVoid : public SignalBase {
public:
    void addCallback(FunctionVoid* fn) { SignalBase::addCallback(fn); }
    Connection* addCallback(FunctionVoid* fn, SignalClient& client)
    {
        return SignalBase::addCallback(fn, client);
    }

    void send()
    {
        emitEach([](FunctionBase* fn) { static_cast<FunctionVoid*>(fn)->call(); });
    }
};

template <class A>
class SignalArg : public SignalBase {
public:
    void addCallback(FunctionArg<A>* fn) { SignalBase::addCallback(fn); }
    Connection* addCallback(FunctionArg<A>* fn, SignalClient& client)
    {
        return SignalBase::addCallback(fn, client);
    }

    void send(A a)
    {
        emitEach([&](FunctionBase* fn) { static_cast<FunctionArg<A>*>(fn)->call(a); });
    }
};

template <class A, class B>
class Signal2Args : public SignalBase {
public:
    void addCallback(Function2Args<A, B>* fn) { SignalBase::addCallback(fn); }
    Connection* addCallback(Function2Args<A, B>* fn, SignalClient& client)
    {
        return SignalBase::addCallback(fn, client);
    }

    void send(A a, B b)
    {
        emitEach([&](FunctionBase* fn) { static_cast<Function2Args<A, B>*>(fn)->call(a, b); });
    }
};

template <class A, class B, class C>
class Signal3Args : public SignalBase {
public:
    void addCallback(Function3Args<A, B, C>* fn) { SignalBase::addCallback(fn); }
    Connection* addCallback(Function3Args<A, B, C>* fn, SignalClient& client)
    {
        return SignalBase::addCallback(fn, client);
    }

    void send(A a, B b, C c)
    {
        emitEach([&](FunctionBase* fn) {
            static_cast<Function3Args<A, B, C>*>(fn)->call(a, b, c);
        });
    }
};

template <class A, class B, class C, class D>
class Signal4Args : public SignalBase {
public:
    void addCallback(Function4Args<A, B, C, D>* fn) { SignalBase::addCallback(fn); }
    Connection* addCallback(Function4Args<A, B, C, D>* fn, SignalClient& client)
    {
        return SignalBase::addCallback(fn, client);
    }

    void send(A a, B b, C c, D d)
    {
        emitEach([&](FunctionBase* fn) {
            static_cast<Function4Args<A, B, C, D>*>(fn)->call(a, b, c, d);
        });
    }
};

} // namespace qoRTB

#endif
