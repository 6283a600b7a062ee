#include "SxJuce.h"
