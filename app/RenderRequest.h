#pragma once
#include <cstdint>
#include "foundation/SxImageTypes.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// The parameters of one stack render. A plain record: the stack copies it by value into
// every layer before that layer renders, so a layer reads its own stable copy.
struct RenderRequest
{
    float scale = 1.0f;                   // longer source side / 1024
    SxImageRgbaBytes* input = nullptr;    // composite of the layers below (not owned)
    void* reserved = nullptr;
    SxImageRgbaBytes* base = nullptr;     // the source image (layer 0's result)
    SxImageAlphaByte* baseMask = nullptr; // the mask layer 0 hands out
    uint8_t fullSize = 0;
    uint8_t arg = 0;                      // the stack render's second argument, passed through
    uint8_t presetThumbnail = 0;          // set by the preset-thumbnail renderer on every request
    SxRectF region;                       // inclusive; empty = whole image
};

// Byte flags handed to saveProperties / loadProperties.
struct SaveOptions
{
    uint8_t nestedSets = 0; // the stack keeps each layer's set as a child set, not plist text
    // A load for a preset thumbnail: the layer keeps it off the state it shares with the
    // document's layers of its class (their spotlights).
    uint8_t forPreview = 0;
    uint8_t copyingSettings = 0; // set by copySettingsFrom
    uint8_t flagD = 0;
};
