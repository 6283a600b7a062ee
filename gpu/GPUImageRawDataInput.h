#pragma once
#include "GPUImageOutput.h"
#include <cstdint>

// The source at the head of every chain: uploads RGBA bytes (an SxImageRgbaBytes or a tile of
// one, as they lie in memory) into its texture and drives the chain behind it.
class GPUImageRawDataInput : public GPUImageOutput
{
public:
    GPUImageRawDataInput() = default;
    ~GPUImageRawDataInput() override = default;

    void cleanup() override;

    // Gives the texture storage of the size and the bytes (rows of width × 4 bytes, first row
    // first), creating the texture first when there is none. The texture stays bound.
    virtual void uploadBytes(const uint8_t* bytes, GPUSize size);
    // The same into the existing texture; nothing when there is none yet.
    void updateDataFromBytes(const uint8_t* bytes, GPUSize size);
    // Hands every target the uploaded size and then the frame; the whole chain renders
    // before this returns. A failed upload (no GL context) tells the targets there is no frame.
    void processData();
    GPUSize outputImageSize() const noexcept { return uploadedSize; }

private:
    void upload(const uint8_t* bytes, GPUSize size);

    GPUSize uploadedSize;
};
