#include "DevuroFloodFillOperation.h"
