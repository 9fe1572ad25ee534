/*
 * Walks two value trees side by side and stops at the first place where they part. Each pair is
 * first compared by a short description, which settles strings and numbers completely and gives
 * containers the same class and count. Arrays and dictionaries are then walked entry by entry, and
 * images compared by their pixels. The same descriptions make up the text that is returned.
 */
#include "ValueCompare.h"

#include <cstring>

#include "qoArray.h"
#include "qoDictionary.h"
#include "qoImageValue.h"
#include "qoNumberValue.h"
#include "qoStringValue.h"

namespace {

std::string utf8(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

// Serves the comparison as well as the message: whatever is left out of this text, such as a
// container's entries or an image's pixels, must be compared by the walk itself.
std::string describe(const qoValue* value)
{
    if (!value)
        return "null";
    if (dynamic_cast<const qoStringValue*>(value))
        return "string \"" + utf8(value->stringValue()) + "\"";
    if (const auto* number = dynamic_cast<const qoNumberValue*>(value)) {
        // Indexed by the kind's number, so the order here must stay that of qoNumberValue::Kind.
        static const char* const kinds[] = {"boolean", "real", "signed", "unsigned"};
        return std::string(kinds[number->kind()]) + " " + utf8(number->stringValue());
    }
    if (const auto* array = dynamic_cast<const qoArray*>(value))
        return "array of " + std::to_string(array->count());
    if (const auto* dictionary = dynamic_cast<const qoDictionary*>(value))
        return "dictionary of " + std::to_string(dictionary->count());
    if (const auto* image = dynamic_cast<const qoImageValue*>(value))
        return image->image() ? "image " + std::to_string(image->image()->getWidth()) + " x " +
                                    std::to_string(image->image()->getHeight())
                              : "image without pixels";
    return "a value of another class";
}

bool sameImage(ilVQMemoryImg* a, ilVQMemoryImg* b)
{
    // Two images without pixels are equal; one with pixels and one without are not.
    if (!a || !b)
        return a == b;
    // The channel count doesn't appear in the description, so it is first compared here; the sizes
    // must match before the bytes can be compared.
    if (a->getWidth() != b->getWidth() || a->getHeight() != b->getHeight() || a->getNumChans() != b->getNumChans())
        return false;
    // Widened before multiplying, so a large image doesn't overflow an int. One byte is counted
    // for each channel: 3 x 2 pixels with 4 channels compare 24 bytes.
    const size_t bytes = size_t(a->getWidth()) * size_t(a->getHeight()) * size_t(a->getNumChans());
    return std::memcmp(a->getData(), b->getData(), bytes) == 0;
}

std::string differ(const std::string& at, const qoValue* expected, const qoValue* actual)
{
    return at + ": " + describe(expected) + " against " + describe(actual);
}

} // namespace

std::string valueDifference(const qoValue* expected, const qoValue* actual)
{
    // A function can't be defined inside another, but a local struct can hold one that calls
    // itself.
    struct Walk
    {
        static std::string run(const std::string& at, const qoValue* e, const qoValue* a)
        {
            // Null equals only null; past this point both values exist.
            if (!e || !a)
                return e == a ? std::string() : differ(at, e, a);
            if (describe(e) != describe(a))
                return differ(at, e, a);
            if (const auto* ea = dynamic_cast<const qoArray*>(e)) {
                // Equal descriptions mean that the other is an array of the same count, so the
                // cast holds and every index exists in both.
                const auto* aa = static_cast<const qoArray*>(a);
                for (int i = 0; i < ea->count(); ++i) {
                    const std::string d =
                        run(at + "[" + std::to_string(i) + "]", ea->valueAtIndex(i), aa->valueAtIndex(i));
                    if (!d.empty())
                        return d;
                }
            } else if (const auto* ed = dynamic_cast<const qoDictionary*>(e)) {
                const auto* ad = static_cast<const qoDictionary*>(a);
                qoDictionary::Enumerator entries = ed->enumerator(), others = ad->enumerator();
                qoString::IString key, otherKey;
                qoValue* value = nullptr;
                qoValue* other = nullptr;
                // Both go forward in step, and as the counts are equal neither runs out first.
                // Keys are compared by position: {a, b} against {a, c} stops at the second entry
                // with key "b" against "c".
                while (entries.next(key, value) && others.next(otherKey, other)) {
                    const std::string path = at + "[\"" + utf8(key) + "\"]";
                    if (key != otherKey)
                        return path + ": key \"" + utf8(key) + "\" against \"" + utf8(otherKey) + "\"";
                    const std::string d = run(path, value, other);
                    if (!d.empty())
                        return d;
                }
            } else if (const auto* ei = dynamic_cast<const qoImageValue*>(e)) {
                if (!sameImage(ei->image(), static_cast<const qoImageValue*>(a)->image()))
                    return at + ": the pixels differ";
            }
            return std::string();
        }
    };
    // Paths begin with the word value, as in value["list"][1]: signed 1 against signed 2.
    return Walk::run("value", expected, actual);
}
