#include "SxImageTypes.h"
// PackedColor and SxRectF operations (the geometry members live with the geometry helpers).
