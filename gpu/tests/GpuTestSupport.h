#pragma once
#include <juce_core/juce_core.h>
#include <mutex>

// Collects what the code under test writes to the toolkit's logger while it is installed.
class RecordingLogger : public juce::Logger
{
public:
    RecordingLogger() { juce::Logger::setCurrentLogger(this); }
    ~RecordingLogger() override { juce::Logger::setCurrentLogger(nullptr); }

    juce::StringArray messages() const
    {
        std::lock_guard<std::mutex> guard(lock);
        return recorded;
    }

protected:
    void logMessage(const juce::String& message) override
    {
        std::lock_guard<std::mutex> guard(lock);
        recorded.add(message);
    }

private:
    mutable std::mutex lock;
    juce::StringArray recorded;
};

#include <GLES2/gl2.h>
#include "GLTexture.h"
#include <cstdint>
#include <vector>

// A texture holding bytes as RGBA texels, first row first, as a pass's source upload does.
// Needs the shared context current.
class TestTexture
{
public:
    TestTexture(const std::vector<uint8_t>& bytes, int width, int height)
    {
        name = createLinearClampTexture();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    ~TestTexture() { glDeleteTextures(1, &name); }
    TestTexture(const TestTexture&) = delete;
    TestTexture& operator=(const TestTexture&) = delete;

    GLuint name = 0;
};
