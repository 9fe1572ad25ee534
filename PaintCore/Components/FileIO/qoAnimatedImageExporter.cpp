/*
 * Hands out one function-local static exporter, constructed on the first call.
 */
#include "qoAnimatedImageExporter.h"

#include "qoMacAnimatedImageExporter.h"

qoAnimatedImageExporter* qoAnimatedImageExporter::getAnimatedImageExportHandler()
{
    static qoMacAnimatedImageExporter exporter;
    return &exporter;
}
