#include "qoUtilInitializer.h"

#include "qoVector.h"

namespace qoUtil {

namespace {

// Never destroyed, so registrations from any static object stay valid, whatever
// the order in which static objects are built and torn down.
qo::vector<Initializer*>& registered()
{
    static qo::vector<Initializer*>* list = new qo::vector<Initializer*>;
    return *list;
}

} // namespace

Initializer::Initializer(const char* fileName) : m_fileName(fileName)
{
    addInit();
}

void Initializer::finalize() {}

Initializer::~Initializer()
{
    // Leaves no dangling entry behind.
    qo::vector<Initializer*>& list = registered();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i] == this) {
            list.erase(list.begin() + i);
            break;
        }
    }
}

void Initializer::addInit()
{
    // Registered once, so the destructor leaves no entry behind.
    qo::vector<Initializer*>& list = registered();
    for (Initializer* entry : list)
        if (entry == this)
            return;
    list.append(this);
}

} // namespace qoUtil
