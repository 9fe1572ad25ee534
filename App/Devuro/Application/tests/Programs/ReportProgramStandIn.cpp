// Stands in for the crash report program: writes its arguments, one a line,
// to $CRASH_REPORT_RECORD (a FIFO that the test reads).

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const char* record = std::getenv("CRASH_REPORT_RECORD");
    if (!record)
        return 3;
    FILE* out = std::fopen(record, "w");
    if (!out)
        return 4;
    for (int i = 0; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    return std::fclose(out) == 0 ? 0 : 5;
}
