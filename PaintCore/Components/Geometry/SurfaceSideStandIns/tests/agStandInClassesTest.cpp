#include "agGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(agStandInClasses, ZeroedRecordsOfTheClassSize)
{
    // The class that is a stand-in still.
    for (int id : {AG_COMPACT_SURFACE_ID}) {
        SCOPED_TRACE(ag_name(unsigned(id)));
        ag_ob* ob = ag_create(id);
        ASSERT_NE(ob, nullptr);
        EXPECT_EQ(ob->id, id);
        const int size = ag_get_class_record(unsigned(id))->size;
        const auto* bytes = reinterpret_cast<const unsigned char*>(ob);
        // Starts past the leading int, which holds the id rather than zero.
        for (int i = int(sizeof(int)); i < size; ++i)
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
        EXPECT_EQ(ag_check(ob), 0);
        ag_delete(&ob);
        EXPECT_EQ(ob, nullptr);
    }
}

} // namespace
