#include "PaintOps.h"

int PaintOps::OperationCount_ = 0;

int PaintOps::InOperation()
{
    return OperationCount_;
}
