// Stands in for the design program: writes its arguments, one a line, and
// then the value of the host variable (or "<unset>") to $DESIGN_RECORD, a
// FIFO that the test opens only after the hand-off returned.

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const char* record = std::getenv("DESIGN_RECORD");
    if (!record)
        return 3;
    FILE* out = std::fopen(record, "w");
    if (!out)
        return 4;
    for (int i = 0; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    const char* host = std::getenv("com.brvk.ikw.args.host");
    std::fprintf(out, "%s\n", host ? host : "<unset>");
    return std::fclose(out) == 0 ? 0 : 5;
}
