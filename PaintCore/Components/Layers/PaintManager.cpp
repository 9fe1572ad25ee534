#include "PaintManager.h"

PaintManager PaintCore;
