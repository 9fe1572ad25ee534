#include "agGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(agStandInClasses, ZeroedRecordsOfTheClassSize)
{
    for (int id = AG_CP_LIST_ID; id <= AG_COMPACT_SPLINE_ID; ++id) {
        // The point lists, splines, curves and curve lists, the topology and the
        // intersection results have their own classes.
        if (id == AG_CP_LIST_ID || id == AG_CPL_LIST_ID || (id >= AG_SPLINE_ID && id <= AG_CRVS_LIST_ID) ||
            id == AG_XCC_HEADER_ID || (id >= AG_XCS_HEADER_ID && id <= AG_XFF_HEADER_ID))
            continue;
        SCOPED_TRACE(ag_name(unsigned(id)));
        ag_ob* ob = ag_create(id);
        ASSERT_NE(ob, nullptr);
        EXPECT_EQ(ob->id, id);
        const int size = ag_get_class_record(unsigned(id))->size;
        const auto* bytes = reinterpret_cast<const unsigned char*>(ob);
        for (int i = int(sizeof(int)); i < size; ++i)
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
        EXPECT_EQ(ag_check(ob), 0);
        ag_delete(&ob);
        EXPECT_EQ(ob, nullptr);
    }
}

} // namespace
