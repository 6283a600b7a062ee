#pragma once

// The relief textures of the oil and portrait styles (their canvases and their bristle and
// stroke height maps) are generated this many times finer than the scale the styles draw them
// at: a style that tiles one at scale s (its picture's longer side / 1024) draws it at
// s / reliefTextureDensity, so a full-size picture up to 4096 pixels still gets a texel of the
// texture per pixel instead of a stretched, faceted one. Shared by the resource generator.
constexpr float reliefTextureDensity = 4.0f;
