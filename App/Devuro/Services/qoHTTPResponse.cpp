/*
 * Gives the response base class its virtual destructor, defined out of line.
 */
#include "qoHTTPResponse.h"

qoHTTPResponse::~qoHTTPResponse() = default;
