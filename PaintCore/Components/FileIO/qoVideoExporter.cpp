#include "qoVideoExporter.h"

#include "qoMacVideoExporter.h"

qoVideoExporter* qoVideoExporter::getVideoExportHandler()
{
    static qoMacVideoExporter exporter;
    return &exporter;
}
