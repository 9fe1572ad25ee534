#ifndef QORTBFUNCTION_H
#define QORTBFUNCTION_H

// Callables that signals invoke.  A callable is owned by the connection that holds
// it; member forms only borrow their object.

namespace qoRTB {

class FunctionBase {
public:
    virtual ~FunctionBase();
    // Lets a signal find the connections of a plain function or of an object.
    virtual bool isGlobalFunction(void* fn) const;
    virtual bool isInstance(void* object) const;
};

// One abstract base per arity; `call` receives the signal's arguments.

class FunctionVoid : public FunctionBase {
public:
    virtual void call() = 0;
};

template <class A>
class FunctionArg : public FunctionBase {
public:
    virtual void call(A a) = 0;
};

template <class A, class B>
class Function2Args : public FunctionBase {
public:
    virtual void call(A a, B b) = 0;
};

template <class A, class B, class C>
class Function3Args : public FunctionBase {
public:
    virtual void call(A a, B b, C c) = 0;
};

template <class A, class B, class C, class D>
class Function4Args : public FunctionBase {
public:
    virtual void call(A a, B b, C c, D d) = 0;
};

class FunctionVoidGlobal : public FunctionVoid {
public:
    using Fn = void (*)();
    explicit FunctionVoidGlobal(Fn fn) : m_fn(fn) {}
    bool isGlobalFunction(void* fn) const override;
    void call() override { m_fn(); }

private:
    Fn m_fn;
};

// Member forms: the object is compared by address, so pass the same pointer to
// `disconnectInstance` that was given here.

template <class T>
class FunctionVoidMember : public FunctionVoid {
public:
    using Method = void (T::*)();
    FunctionVoidMember(T* object, Method method) : m_object(object), m_method(method) {}
    bool isInstance(void* object) const override { return object == static_cast<void*>(m_object); }
    void call() override { (m_object->*m_method)(); }

private:
    T* m_object;
    Method m_method;
};

template <class A, class T>
class FunctionArgMember : public FunctionArg<A> {
public:
    using Method = void (T::*)(A);
    FunctionArgMember(T* object, Method method) : m_object(object), m_method(method) {}
    bool isInstance(void* object) const override { return object == static_cast<void*>(m_object); }
    void call(A a) override { (m_object->*m_method)(a); }

private:
    T* m_object;
    Method m_method;
};

template <class A, class B, class T>
class Function2ArgsMember : public Function2Args<A, B> {
public:
    using Method = void (T::*)(A, B);
    Function2ArgsMember(T* object, Method method) : m_object(object), m_method(method) {}
    bool isInstance(void* object) const override { return object == static_cast<void*>(m_object); }
    void call(A a, B b) override { (m_object->*m_method)(a, b); }

private:
    T* m_object;
    Method m_method;
};

template <class A, class B, class C, class T>
class Function3ArgsMember : public Function3Args<A, B, C> {
public:
    using Method = void (T::*)(A, B, C);
    Function3ArgsMember(T* object, Method method) : m_object(object), m_method(method) {}
    bool isInstance(void* object) const override { return object == static_cast<void*>(m_object); }
    void call(A a, B b, C c) override { (m_object->*m_method)(a, b, c); }

private:
    T* m_object;
    Method m_method;
};

template <class A, class B, class C, class D, class T>
class Function4ArgsMember : public Function4Args<A, B, C, D> {
public:
    using Method = void (T::*)(A, B, C, D);
    Function4ArgsMember(T* object, Method method) : m_object(object), m_method(method) {}
    bool isInstance(void* object) const override { return object == static_cast<void*>(m_object); }
    void call(A a, B b, C c, D d) override { (m_object->*m_method)(a, b, c, d); }

private:
    T* m_object;
    Method m_method;
};

} // namespace qoRTB

#endif
