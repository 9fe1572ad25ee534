/*
 * Implements deep copying and typed reading of the JSON tree. Cloning recurses: a container's
 * createClone runs its constructor, which clones each child through cloneOf, so a whole tree is
 * duplicated node by node. The object's typed getters all go through member, which checks the kind
 * before they downcast.
 */
#include "qoJSONValue.h"

#include <cstring>
#include <ctime>

#include "TimeParser.h"

namespace {

// A null given to a container stands for JSON null, so that no element is null.
qo::Reference<qoJSONValue> cloneOf(const qo::Reference<qoJSONValue>& value)
{
    return value ? value->createClone() : qo::Reference<qoJSONValue>(new qoJSONNull());
}

} // namespace

qoJSONValue::~qoJSONValue() = default;

qo::Reference<qoJSONValue> qoJSONDouble::createClone() const
{
    return new qoJSONDouble(m_value);
}

qo::Reference<qoJSONValue> qoJSONLongLong::createClone() const
{
    return new qoJSONLongLong(m_value);
}

qo::Reference<qoJSONValue> qoJSONString::createClone() const
{
    return new qoJSONString(m_value);
}

// Tries the layout with the comma after the month first, then the one with the comma after the
// day. "May, 04 2015 13:05:00" fits the first and gives 1430744700.
int64_t qoJSONString::valueAsTimeT() const
{
    if (m_value.isEmpty())
        return -1;
    struct tm broken;
    std::memset(&broken, 0, sizeof broken);
    if (!TimeParser::strptime(m_value.asChar(), "%B, %d %Y %H:%M:%S", &broken)) {
        // A failed first attempt may have filled some fields, so the second starts from zeros
        // again.
        std::memset(&broken, 0, sizeof broken);
        if (!TimeParser::strptime(m_value.asChar(), "%B %d, %Y %H:%M:%S", &broken))
            return 0;
    }
    // The fields are UTC: timegm reads them so, whatever the local zone and
    // its daylight saving.
    return static_cast<int64_t>(timegm(&broken));
}

qo::Reference<qoJSONValue> qoJSONBoolean::createClone() const
{
    return new qoJSONBoolean(m_value);
}

qoJSONArray::qoJSONArray(const Elements& elements) : qoJSONValue(kArray)
{
    m_elements.reserve(elements.size());
    // A null element becomes a qoJSONNull instead of being skipped, so count and positions stay as
    // given.
    for (const qo::Reference<qoJSONValue>& element : elements)
        m_elements.append(cloneOf(element));
}

qo::Reference<qoJSONValue> qoJSONArray::createClone() const
{
    return new qoJSONArray(m_elements);
}

qoJSONObject::qoJSONObject(const Members& members) : qoJSONValue(kObject)
{
    for (Members::const_iterator it = members.begin(); it != members.end(); ++it)
        m_members.insert(it.key(), cloneOf(it.value()));
}

qo::Reference<qoJSONValue> qoJSONObject::createClone() const
{
    return new qoJSONObject(m_members);
}

// The kind check is what makes the callers' static_casts valid. A missing key, a null reference
// and another kind all come back as null, hence as the caller's default: a member 5 held as
// kLongLong makes doubleValueFor(key, 1.5) give 1.5. The pointer is borrowed and lasts only while
// the object holds the member.
const qoJSONValue* qoJSONObject::member(const qoString::CString& key, int kind) const
{
    const Members::const_iterator found = m_members.find(key);
    if (found == m_members.end() || !found.value() || found.value()->type() != kind)
        return nullptr;
    return found.value().get();
}

double qoJSONObject::doubleValueFor(const qoString::CString& key, double defaultValue) const
{
    const qoJSONValue* value = member(key, kDouble);
    return value ? static_cast<const qoJSONDouble*>(value)->value() : defaultValue;
}

long long qoJSONObject::longLongValueFor(const qoString::CString& key, long long defaultValue) const
{
    const qoJSONValue* value = member(key, kLongLong);
    return value ? static_cast<const qoJSONLongLong*>(value)->value() : defaultValue;
}

qoString::CString qoJSONObject::stringValueFor(const qoString::CString& key,
                                               const qoString::CString& defaultValue) const
{
    const qoJSONValue* value = member(key, kString);
    return value ? static_cast<const qoJSONString*>(value)->value() : defaultValue;
}

// The default covers only a missing or non-string member; an empty text counts as found and gives
// -1.
int64_t qoJSONObject::timeTValueFor(const qoString::CString& key, int64_t defaultValue) const
{
    const qoJSONValue* value = member(key, kString);
    return value ? static_cast<const qoJSONString*>(value)->valueAsTimeT() : defaultValue;
}

qo::Reference<qoJSONValue> qoJSONNull::createClone() const
{
    return new qoJSONNull();
}
