#pragma once

namespace qo {

// Untyped engine of qo::vector: contiguous storage from malloc/realloc, grown
// by 8 elements below a capacity of 32 and doubled above.  Elements are moved
// byte for byte (realloc, memmove), so element types must survive that.
// Positions are pointers into the storage; they are not checked.
class VectorImpl
{
public:
    typedef void (*CopyConstructFn)(void* dst, const void* src);
    typedef void (*CopyConstructRangeFn)(void* dst, const void* src, int n);
    typedef void (*ConstructRangeFn)(void* p, int n);
    typedef void (*DestructFn)(void* p);
    typedef void (*DestructRangeFn)(void* p, int n);
    typedef int (*SubtractPointersFn)(const void* a, const void* b);

    struct TypeUtil
    {
        CopyConstructFn copyConstruct;
        CopyConstructRangeFn copyConstructRange;
        DestructFn destruct;           // null: nothing to destroy
        DestructRangeFn destructRange; // null: nothing to destroy
        SubtractPointersFn subtractPointers;
        int elementSize;
    };

    VectorImpl() : m_data(nullptr), m_size(0), m_capacity(0), m_types(nullptr) {}
    ~VectorImpl() { freeStorage(); }
    VectorImpl(const VectorImpl&) = delete;
    VectorImpl& operator=(const VectorImpl&) = delete;

    // n elements made by constructRange, or left raw when it is null.
    void initialize(int n, ConstructRangeFn constructRange, const TypeUtil* types);
    // n copies of one value.
    void initialize(int n, const void* value, const TypeUtil* types);
    void initialize(const VectorImpl& other);

    // The value may be an element of this vector.
    void append(const void* value);
    void append(const void* value, CopyConstructFn copy);
    void appendAndAssignPtr(const void* p); // pointer elements: stores p itself
    void* appendAndReturnPtr();              // one raw slot for the caller to construct
    void append(const VectorImpl& other);    // storage ends exactly at the new size

    void* insert(void* pos); // opens a raw slot at pos
    void* insert(void* pos, const void* value);
    void* insert(void* pos, const void* value, CopyConstructFn copy);

    void* erase(void* pos); // returns the position that follows, now at pos
    void* erase(void* first, void* last);
    void eraseBack();

    void setSize(int n, ConstructRangeFn constructRange); // never shrinks storage
    void reserve(int n);                                   // never shrinks storage

    void assign(const void* first, const void* last);
    void assign(const void* first, const void* last, SubtractPointersFn distance,
                CopyConstructRangeFn copyRange);
    void copy(const VectorImpl& other);

    // Exchanges storage, size and capacity; each keeps its TypeUtil.
    void swap(VectorImpl& other);
    void clear();       // destroys the elements, keeps the storage
    void freeStorage(); // destroys the elements and releases the storage

    void* data() const { return m_data; }
    void* element(int i) const { return static_cast<char*>(m_data) + i * m_types->elementSize; }
    void* end() const { return element(m_size); }
    int size() const { return m_size; }
    int capacity() const { return m_capacity; }
    const TypeUtil* typeUtil() const { return m_types; }

private:
    void growTo(int capacity);
    void growForOneMore();
    bool holds(const void* p) const;
    int indexOf(const void* p) const;
    void destroy(void* first, int n);

    void* m_data;
    int m_size;
    int m_capacity;
    const TypeUtil* m_types;
};

} // namespace qo
