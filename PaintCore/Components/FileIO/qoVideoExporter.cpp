/*
 * Holds one maker pointer for the process and calls it at each request, so a later install applies
 * from then on.
 */
#include "qoVideoExporter.h"

namespace {

qoVideoExporter::Maker& installedMaker()
{
    static qoVideoExporter::Maker theOne = nullptr;
    return theOne;
}

} // namespace

void qoVideoExporter::installMaker(Maker maker)
{
    installedMaker() = maker;
}

qoVideoExporter* qoVideoExporter::getVideoExportHandler()
{
    const Maker maker = installedMaker();
    return maker ? maker() : nullptr;
}
