#pragma once

#include <deque>
#include <map>
#include <string>

#include "ZizePoint.h"

namespace Zize {

// Elements in order with the box around them.  The first element added sets
// the box to its own; each later one widens it.  Elements are never removed.
template <class T>
class Region
{
public:
    virtual ~Region() = default;
    virtual void addElementAtTail(const T& element)
    {
        take(element);
        m_elements.push_back(element);
    }
    virtual void addElement(const T& element) { addElementAtTail(element); }
    virtual void addElementAtHead(const T& element) = 0;
    virtual void updateBindingRectangle(const T& element) = 0;

    const BindingRectangle& getBindingRectangle() const { return m_bindingRectangle; }
    const std::deque<T>& getElements() const { return m_elements; }
    // Changing an element in place leaves the box as it is: widen it after.
    std::deque<T>& getElements() { return m_elements; }

protected:
    // The box of the first element, or the box widened by a later one.
    void take(const T& element)
    {
        if (m_elements.empty())
            m_bindingRectangle = boundsOf(element);
        else
            updateBindingRectangle(element);
    }
    void addAtHead(const T& element)
    {
        take(element);
        m_elements.push_front(element);
    }

    static BindingRectangle boundsOf(const Point& point) { return BindingRectangle(point); }
    template <class U>
    static BindingRectangle boundsOf(const Region<U>& region)
    {
        return region.getBindingRectangle();
    }

    BindingRectangle m_bindingRectangle;
    std::deque<T> m_elements;
};

// A region with free-text annotations, from annotation type to text.
template <class T>
class AnnotatedRegion : public Region<T>
{
public:
    std::map<std::string, std::string> m_annotations;
};

} // namespace Zize
