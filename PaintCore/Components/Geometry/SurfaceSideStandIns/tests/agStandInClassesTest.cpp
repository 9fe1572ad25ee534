#include "agGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(agStandInClasses, ZeroedRecordsOfTheClassSize)
{
    for (int id = AG_CP_LIST_ID; id <= AG_TSS_MESH_ID; ++id) {
        // The point lists, span arrays, splines, curves, curve lists, surfaces and
        // surface lists have their own classes.
        if (id == AG_CP_LIST_ID || id == AG_CPL_LIST_ID || (id >= AG_SP_ARRAY_ID && id <= AG_CRVS_LIST_ID) ||
            id == AG_SURFACE_ID || id == AG_SRFS_LIST_ID)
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
