/*
 * Defines the default constructor, which leaves the header's initial values in force.
 */
#include "qoExportOptions.h"

qoExportOptions::qoExportOptions() = default;
