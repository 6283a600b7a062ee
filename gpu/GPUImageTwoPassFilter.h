#pragma once
#include "GPUImageFilter.h"

// A filter that applies a second program to the first program's result, in a second
// framebuffer of the same size; targets and read-backs get the second result. The second
// program has its own uniform stores, sent before its draw, and is kept in the program cache
// under "secondProgram" + the filter's program name when the filter uses the cache.
class GPUImageTwoPassFilter : public GPUImageFilter
{
public:
    using GPUImageFilter::initWithShaders;
    virtual void initWithShaders(const juce::String& firstVertexSource, const juce::String& firstFragmentSource,
                                 const juce::String& secondVertexSource, const juce::String& secondFragmentSource);
    // Both programs with the default vertex shader.
    void initWithFragmentShaders(const juce::String& firstFragmentSource, const juce::String& secondFragmentSource);
    virtual std::shared_ptr<GLProgram> secondProgramFromCache(const juce::String& vertexSource,
                                                              const juce::String& fragmentSource);
    virtual bool linkSecondProgramIfNeeded();
    virtual void releaseSecondProgram();
    virtual void setSecondInteger(int value, const juce::String& name);
    virtual void setSecondFloat(float value, const juce::String& name);
    virtual void setSecondFloatVector(juce::Point<float> value, const juce::String& name);
    virtual void uploadSecondUniforms();

    void cleanup() override;
    void initializeOutputTexture() override;
    void setInputTextureForTarget(GPUImageInput* target, int textureIndex) override;
    void createFilterFramebuffer(GPUSize size) override;
    void destroyFilterFramebuffer() override;
    void deleteOutputTexture() override;
    void bindOutputFramebuffer() override;
    void renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint sourceTexture) override;

    const std::shared_ptr<GLProgram>& getSecondProgram() const noexcept { return secondProgram; }
    GLuint getSecondOutputTexture() const noexcept { return secondOutputTexture; }
    GLuint getSecondFramebuffer() const noexcept { return secondFramebuffer; }

protected:
    // Draws the second program over the first result; false when it cannot draw.
    bool renderSecondPass(const GLfloat* vertices);

    GLuint secondOutputTexture = 0;
    GLuint secondFramebuffer = 0;
    bool secondFramebufferIsComplete = false;
    std::shared_ptr<GLProgram> secondProgram;
    GLint secondPositionAttribute = -1;
    GLint secondCoordinateAttribute = -1;
    GLint secondInputTextureUniform = -1;
    GLint secondInputTexture2Uniform = -1;
    GPUUniformList<int> secondIntegerUniforms;
    GPUUniformList<float> secondFloatUniforms;
    GPUUniformList<juce::Point<float>> secondVectorUniforms;
};
