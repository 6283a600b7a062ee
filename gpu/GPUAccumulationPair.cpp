/*
 * Implements a pair of equally sized render targets and the program that draws between them. The
 * parity of a draw's number picks the target, so consecutive numbers swap reading and writing. A
 * caller clears both targets, then for each draw binds the target, calls use, sets uniforms and
 * textures, and draws.
 */
#include "GPUAccumulationPair.h"
#include "GPUImageFilter.h"
#include "GPUTiledPassRunner.h"
#include "ProgramCache.h"
#include "shaders/ShaderSourceText.h"
#include <cmath>

GPUAccumulationPair::GPUAccumulationPair(int w, int h) : width(w), height(h)
{
    // If the first target fails, the second is not attempted and its ids stay 0, which GL ignores
    // when the destructor deletes them.
    complete = createFramebufferWithTexture(framebuffers[0], textures[0], w, h)
               && createFramebufferWithTexture(framebuffers[1], textures[1], w, h);
}

GPUAccumulationPair::~GPUAccumulationPair()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, framebuffers);
    glDeleteTextures(2, textures);
}

// Clearing both gives the first draw a defined colour to read from the other target. The second
// framebuffer stays bound afterwards, so bindForDraw must come before drawing.
void GPUAccumulationPair::clearBoth(const GLfloat (&colour)[4])
{
    for (const GLuint framebuffer : framebuffers)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClearColor(colour[0], colour[1], colour[2], colour[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

void GPUAccumulationPair::bindForDraw(int n)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[n % 2 == 0 ? 0 : 1]);
    glViewport(0, 0, width, height);
}

std::vector<uint8_t> GPUAccumulationPair::readBack(int n)
{
    // Four bytes per pixel: a 3 × 2 target gives 24. The framebuffer is unbound at the end, so
    // further drawing needs bindForDraw again.
    std::vector<uint8_t> bytes((size_t) width * (size_t) height * 4, 0);
    bindForDraw(n);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return bytes;
}

GPUAccumulateProgram::GPUAccumulateProgram(const juce::String& cacheKey, const juce::String& fragmentSource)
    : program(ProgramCache::shared().obtain(cacheKey, defaultVertexShaderSource, fragmentSource, false))
{
    // A cached program may already be linked, with its attribute names in place. Otherwise both
    // names must be added before link, which is when their locations are fixed.
    if (! program->isLinked())
    {
        program->addAttribute("position");
        program->addAttribute("inputTextureCoordinate");
        program->link(); // a failure is logged by the program
    }
    positionAttribute = program->attributeIndex("position");
    coordinateAttribute = program->attributeIndex("inputTextureCoordinate");
}

// Uniform calls act on the program in use, so use() must come first. An unknown name gives
// location -1, which GL silently ignores.
void GPUAccumulateProgram::setFloat(const char* name, float value) const { glUniform1f(program->uniformIndex(name), value); }

void GPUAccumulateProgram::setInteger(const char* name, int value) const { glUniform1i(program->uniformIndex(name), value); }

void GPUAccumulateProgram::setVector2(const char* name, float x, float y) const
{
    glUniform2f(program->uniformIndex(name), x, y);
}

void GPUAccumulateProgram::setVector4(const char* name, const float (&value)[4]) const
{
    glUniform4f(program->uniformIndex(name), value[0], value[1], value[2], value[3]);
}

void GPUAccumulateProgram::bindTexture(const char* samplerName, int unit, GLuint texture) const
{
    glActiveTexture((GLenum) (GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(program->uniformIndex(samplerName), unit);
}

void GPUAccumulateProgram::draw() const
{
    glEnableVertexAttribArray((GLuint) positionAttribute);
    glEnableVertexAttribArray((GLuint) coordinateAttribute);
    // The arrays are read from client memory. With a buffer bound to GL_ARRAY_BUFFER, GL would
    // take these pointers as offsets into it.
    glVertexAttribPointer((GLuint) positionAttribute, 2, GL_FLOAT, GL_FALSE, 0, GPUImageFilter::quadVertices());
    glVertexAttribPointer((GLuint) coordinateAttribute, 2, GL_FLOAT, GL_FALSE, 0,
                          GPUImageFilter::textureCoordinatesForRotation(GPURotation::none));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

float perceivedDarkness(const uint8_t* pixel) noexcept
{
    // The weights add up to 1, so white gives 0 and black gives 1. Pure green gives 1 -
    // sqrt(0.691), about 0.169. Byte 0 is not read.
    const double r = pixel[1] / 255.0, g = pixel[2] / 255.0, b = pixel[3] / 255.0;
    return (float) (1.0 - std::sqrt(0.241 * r * r + 0.691 * g * g + 0.068 * b * b));
}
