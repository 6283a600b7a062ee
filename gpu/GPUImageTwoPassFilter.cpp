/*
 * Draws in two steps: the base class renders the source into outputTexture, then renderSecondPass
 * renders that result into secondOutputTexture, which is handed to targets. The second texture and
 * framebuffer are created and deleted beside the base's own. Uniform values for the second program
 * wait in separate stores and are sent before each draw, because a cached program may still hold
 * another filter's values.
 */
#include "GPUImageTwoPassFilter.h"
#include "GLTexture.h"
#include "GPUImageOpenGLESContext.h"
#include "GPUQuadDrawing.h"
#include "ProgramCache.h"
#include "shaders/ShaderSourceText.h"

namespace
{
    constexpr GLfloat transparent[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    constexpr int firstSourceUnit = 2;
    constexpr int firstResultUnit = 3;
}

void GPUImageTwoPassFilter::initWithShaders(const juce::String& firstVertexSource, const juce::String& firstFragmentSource,
                                            const juce::String& secondVertexSource,
                                            const juce::String& secondFragmentSource)
{
    GPUImageFilter::initWithShaders(firstVertexSource, firstFragmentSource);
    if (program == nullptr)
        return; // no context: neither program is built
    secondProgram = secondProgramFromCache(secondVertexSource, secondFragmentSource);
    // A program from the cache may be linked already. Attribute names are added only to an
    // unlinked one, ahead of the link that makes use of them.
    if (! secondProgram->isLinked())
    {
        secondProgram->addAttribute("position");
        secondProgram->addAttribute("inputTextureCoordinate");
    }
    linkSecondProgramIfNeeded(); // a failure is logged by the program
    // Looked up after linking, as a program has no locations to report before that.
    secondPositionAttribute = secondProgram->attributeIndex("position");
    secondCoordinateAttribute = secondProgram->attributeIndex("inputTextureCoordinate");
    secondInputTextureUniform = secondProgram->uniformIndex("inputImageTexture");
    secondInputTexture2Uniform = secondProgram->uniformIndex("inputImageTexture2");
    secondProgram->use();
}

void GPUImageTwoPassFilter::initWithFragmentShaders(const juce::String& firstFragmentSource,
                                                    const juce::String& secondFragmentSource)
{
    initWithShaders(defaultVertexShaderSource, firstFragmentSource, defaultVertexShaderSource, secondFragmentSource);
}

std::shared_ptr<GLProgram> GPUImageTwoPassFilter::secondProgramFromCache(const juce::String& vertexSource,
                                                                         const juce::String& fragmentSource)
{
    if (! useProgramCache)
        return std::make_shared<GLProgram>(vertexSource, fragmentSource);
    // The prefix gives the second program a cache name different from the plain programName.
    return ProgramCache::shared().obtain("secondProgram" + programName, vertexSource, fragmentSource, checkCachedSource);
}

bool GPUImageTwoPassFilter::linkSecondProgramIfNeeded()
{
    return secondProgram != nullptr && secondProgram->link();
}

void GPUImageTwoPassFilter::releaseSecondProgram()
{
    if (secondProgram == nullptr)
        return;
    // A program still alive here is deleted with its last reference, which needs the context.
    const ContextHold context;
    // Gives up only this filter's reference; a program that another owner still holds stays alive.
    secondProgram.reset();
}

void GPUImageTwoPassFilter::setSecondInteger(int value, const juce::String& name)
{
    secondIntegerUniforms.set(name, value);
}

void GPUImageTwoPassFilter::setSecondFloat(float value, const juce::String& name)
{
    secondFloatUniforms.set(name, value);
}

void GPUImageTwoPassFilter::setSecondFloatVector(juce::Point<float> value, const juce::String& name)
{
    secondVectorUniforms.set(name, value);
}

void GPUImageTwoPassFilter::uploadSecondUniforms()
{
    const ContextHold context;
    if (! context || secondProgram == nullptr)
        return;
    // Uniform calls write to the program in use, so this has to come before the values are sent.
    secondProgram->use();
    sendUniforms(*secondProgram, secondIntegerUniforms, secondFloatUniforms, secondVectorUniforms);
}

void GPUImageTwoPassFilter::cleanup()
{
    GPUImageFilter::cleanup();
    releaseSecondProgram();
}

void GPUImageTwoPassFilter::initializeOutputTexture()
{
    const ContextHold context;
    if (! context)
        return;
    // Makes unit 0 active, so the unbinding at the end clears that unit and not whichever one was
    // active before.
    glActiveTexture(GL_TEXTURE0);
    outputTexture = createLinearClampTexture();
    secondOutputTexture = createLinearClampTexture();
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GPUImageTwoPassFilter::setInputTextureForTarget(GPUImageInput* target, int textureIndex)
{
    target->setInputTexture(secondOutputTexture, textureIndex);
}

void GPUImageTwoPassFilter::createFilterFramebuffer(GPUSize size)
{
    // Needs the textures from initializeOutputTexture, since the second framebuffer is built
    // around secondOutputTexture.
    GPUImageFilter::createFilterFramebuffer(size);
    secondFramebuffer = createFramebufferForTexture(secondOutputTexture, size, secondFramebufferIsComplete);
}

void GPUImageTwoPassFilter::destroyFilterFramebuffer()
{
    GPUImageFilter::destroyFilterFramebuffer();
    deleteFramebuffer(secondFramebuffer, secondFramebufferIsComplete);
}

void GPUImageTwoPassFilter::deleteOutputTexture()
{
    GPUImageFilter::deleteOutputTexture();
    deleteTexture(secondOutputTexture);
}

// The viewport stays as the first pass set it: both framebuffers have the frame's size.
void GPUImageTwoPassFilter::bindOutputFramebuffer()
{
    if (framebuffer == 0)
        bindFilterFramebuffer();
    // Bound last, so whatever the branch above bound, the caller is left with the final result's
    // framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, secondFramebuffer);
}

void GPUImageTwoPassFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                            GLuint sourceTexture)
{
    // Leaves before outputIsValid is read, which may still be true from an earlier frame.
    if (preventRendering)
        return;
    GPUImageFilter::renderToTexture(vertices, textureCoordinates, sourceTexture);
    // The second pass runs only on a valid first result, and its own outcome replaces the flag, so
    // a failure in either pass leaves the output invalid.
    if (outputIsValid)
        outputIsValid = renderSecondPass(vertices);
}

bool GPUImageTwoPassFilter::renderSecondPass(const GLfloat* vertices)
{
    if (secondProgram == nullptr || ! secondProgram->isLinked() || ! secondFramebufferIsComplete)
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, secondFramebuffer);
    // Also makes the second program current, which the draw below relies on: drawTexturedQuad is
    // not given a program.
    uploadSecondUniforms();
    clearBoundFramebuffer(transparent);
    // The first pass's source may be the second output itself (a repeated blur): unbind it,
    // so the draw never has its own target bound for sampling.
    glActiveTexture(GL_TEXTURE0 + firstSourceUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The caller's texture coordinates were used up by the first pass. Plain ones are taken here,
    // as a rotation contained in them would otherwise be applied twice.
    drawTexturedQuad(secondPositionAttribute, secondCoordinateAttribute, vertices,
                     textureCoordinatesForRotation(GPURotation::none), outputTexture, firstResultUnit,
                     secondInputTextureUniform);
    return true;
}
