#pragma once

#include "qoReferenceCount.h"

// Format-private facts that a reader reports about the file it read, left in
// the job's context for the document to keep; each format derives its own.
class qoFileExtraData : public qo::ReferenceCount
{
public:
    ~qoFileExtraData() override;
};
