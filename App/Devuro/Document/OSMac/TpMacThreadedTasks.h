#pragma once

#include "TpThreadedTaskLayerTransform.h"
#include "TpThreadedTaskOpenFile.h"
#include "TpThreadedTaskRestoreFile.h"
#include "TpThreadedTaskSaveFile.h"

// The platform's document tasks, which the callers construct where one
// exists.  Worker threads need nothing around a task on this platform, so
// they add nothing to the tasks they stand for.

class TpMacThreadedTaskOpenFile : public TpThreadedTaskOpenFile
{
public:
    using TpThreadedTaskOpenFile::TpThreadedTaskOpenFile;
};

class TpMacThreadedTaskSaveFile : public TpThreadedTaskSaveFile
{
public:
    using TpThreadedTaskSaveFile::TpThreadedTaskSaveFile;
};

class TpMacThreadedTaskLayerTransform : public TpThreadedTaskLayerTransform
{
public:
    using TpThreadedTaskLayerTransform::TpThreadedTaskLayerTransform;
};

class TpMacThreadedTaskRestoreFile : public TpThreadedTaskRestoreFile
{
public:
    using TpThreadedTaskRestoreFile::TpThreadedTaskRestoreFile;
};
