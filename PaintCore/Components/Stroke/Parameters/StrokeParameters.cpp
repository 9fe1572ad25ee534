/*
 * Defines the defaulted special members here, so copying goes member by member.
 */
#include "StrokeParameters.h"

StrokeParameters::StrokeParameters() = default;

StrokeParameters::StrokeParameters(const StrokeParameters& other) = default;

StrokeParameters& StrokeParameters::operator=(const StrokeParameters& other) = default;

StrokeParameters::~StrokeParameters() = default;
