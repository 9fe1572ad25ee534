// The entry of the movie writer's plugin library: what the program calls once
// it has opened it.
#include "qoMacVideoExporter.h"

extern "C" __attribute__((visibility("default"))) qoVideoExporter* devuroMovieWriter()
{
    return qoMacVideoExporter::theOne();
}
