/*
 * Reports that nothing was joined, leaving faces and shells as they were.
 */
#include "agShellJoin.h"

#include "agTopologyRecords.h"

int ag_sh_join_face_e(ag_shell*, ag_face*, int, int, double, double)
{
    return 0;
}

int ag_sh_join_sh(ag_shell*, ag_shell*, int* count, double)
{
    if (count)
        *count = 0;
    return 0;
}
