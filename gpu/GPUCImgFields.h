#pragma once
// CImg for the tensor fields the diffusion passes take: no display, no console messages.
#ifndef cimg_display
#define cimg_display 0
#endif
#ifndef cimg_verbosity
#define cimg_verbosity 0
#endif
#include <CImg.h>
// CImg's coordinates are unsigned.
#pragma GCC diagnostic ignored "-Wsign-conversion"
