#pragma once
#include "GPUImageTextureSamplingFilter.h"

// A sampling filter that runs its program several times, each pass reading the previous
// pass's result, ping-ponging between two framebuffers. The shader gets the pass number as
// the uniform "filterPass". With n passes the result lies in the second framebuffer when n is
// even and in the first when it is odd; read-backs and targets get that one.
class GPUImageMultiPassTextureSamplingFilter : public GPUImageTextureSamplingFilter
{
public:
    using GPUImageTextureSamplingFilter::initWithShaders;
    virtual void initWithShaders(const juce::String& vertexSource, const juce::String& fragmentSource, int passCount);
    void initWithShaders(const juce::String& vertexSource, const juce::String& fragmentSource) override;
    virtual void setPassCount(int count) { passCount = count; }
    virtual void bindSecondFramebuffer();

    void initializeOutputTexture() override;
    void createFilterFramebuffer(GPUSize size) override;
    void destroyFilterFramebuffer() override;
    void deleteOutputTexture() override;
    void bindOutputFramebuffer() override;
    void setInputTextureForTarget(GPUImageInput* target, int textureIndex) override;
    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;
    void informTargets() override;

    int getPassCount() const noexcept { return passCount; }
    GLuint getSecondFramebuffer() const noexcept { return secondFramebuffer; }
    GLuint getSecondTexture() const noexcept { return secondTexture; }
    // The texture that holds the result of the last render (of the pass count set now, before
    // the first render).
    GLuint resultTexture() const noexcept;

protected:
    GLuint secondTexture = 0;
    GLuint secondFramebuffer = 0;
    bool secondFramebufferIsComplete = false;
    GLint filterPassUniform = -1;
    int passIndex = 0;
    int passCount = 1;

private:
    bool lastPassIsInSecondFramebuffer() const noexcept;
    void drawPass(int index, const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint source);

    int lastPassDrawn = -1;
};
