#include "GPUImageRawDataInput.h"
#include "GLTexture.h"
#include "GPUImageOpenGLESContext.h"

void GPUImageRawDataInput::cleanup()
{
    removeAllTargets();
    deleteOutputTexture();
}

void GPUImageRawDataInput::uploadBytes(const uint8_t* bytes, GPUSize size)
{
    if (outputTexture == 0)
        initializeOutputTexture();
    upload(bytes, size);
}

void GPUImageRawDataInput::updateDataFromBytes(const uint8_t* bytes, GPUSize size)
{
    upload(bytes, size);
}

void GPUImageRawDataInput::upload(const uint8_t* bytes, GPUSize size)
{
    uploadedSize = size;
    outputIsValid = false;
    const ContextHold context;
    if (outputTexture == 0 || ! context)
        return;
    glBindTexture(GL_TEXTURE_2D, outputTexture);
    // A refused upload leaves the frame unavailable: the chain then draws nothing to read back.
    outputIsValid = uploadRgbaToBoundTexture(bytes, (int) size.width, (int) size.height);
}

void GPUImageRawDataInput::processData()
{
    // A copy: a target may change this source's list while the chain renders.
    const auto receivers = targets;
    for (const auto& target : receivers)
        passFrameTo(target, uploadedSize);
}
