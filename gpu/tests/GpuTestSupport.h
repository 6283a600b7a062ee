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

#include "GPUImageOpenGLESContext.h"
#include "SxImageRgbaBytes.h"
#include <gtest/gtest.h>
#include <condition_variable>
#include <functional>
#include <thread>

// Holds the shared context for a test and drops it afterwards, so tests on other threads of
// the same binary are not refused.
class SharedContextTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(GPUImageOpenGLESContext::acquire()) << "no EGL/GLES2 implementation"; }
    void TearDown() override { GPUImageOpenGLESContext::detachFromThread(); }
};

// Takes the shared context on a thread of its own and keeps it until destroyed; meanwhile an
// acquire on any other thread waits no time for its turn, so GPU work there is refused.
class ContextHeldByAnotherThread
{
public:
    ContextHeldByAnotherThread()
        : quickRefusal(std::chrono::milliseconds(0)), holder([this] {
              std::unique_lock<std::mutex> guard(lock);
              held = GPUImageOpenGLESContext::acquire();
              taken = true;
              changed.notify_all();
              changed.wait(guard, [this] { return finished; });
              GPUImageOpenGLESContext::detachFromThread();
          })
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return taken; });
    }
    ~ContextHeldByAnotherThread()
    {
        {
            const std::lock_guard<std::mutex> guard(lock);
            finished = true;
        }
        changed.notify_all();
        holder.join();
    }
    bool isHeld() const { return held; }

private:
    ScopedContextTurnWaitLimit quickRefusal;
    std::mutex lock;
    std::condition_variable changed;
    bool taken = false, finished = false, held = false;
    std::thread holder;
};

using HeldImage = SxHeldImage<SxImageRgbaBytes>;

// An image whose pixel (x, y) has the four bytes the function gives.
inline HeldImage makeTestImage(int width, int height, const std::function<void(int, int, uint8_t*)>& pixelAt)
{
    HeldImage image(new SxImageRgbaBytes(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixelAt(x, y, image->getLinePointer(y) + (size_t) x * 4);
    return image;
}

// Bytes that vary along both axes and between channels, so a misplaced pixel or channel shows.
inline HeldImage makePatternImage(int width, int height)
{
    return makeTestImage(width, height, [](int x, int y, uint8_t* p) {
        p[0] = (uint8_t) (x * 7 + y * 3);
        p[1] = (uint8_t) (x * 13 + 5);
        p[2] = (uint8_t) (y * 11 + 9);
        p[3] = (uint8_t) ((x ^ y) * 5);
    });
}

inline std::vector<uint8_t> bytesOf(const SxImageRgbaBytes& image)
{
    return std::vector<uint8_t>(image.data, image.data + image.getNumBytes());
}

// The largest difference between two byte sequences of the same length.
inline int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        largest = std::max(largest, std::abs((int) a[i] - (int) b[i]));
    return largest;
}

#include "GPUTiles.h"

// A tiled pass run on an image with a tile limit.
using TiledPassRun = std::function<bool(SxImageRgbaBytes&, int)>;

// The pass changes the picture and gives the same bytes, within one level, whole (tile limit
// 4000), in tiles of 300 and under a reported texture limit of 512.
inline void expectTiledEqualsUntiled(const SxImageRgbaBytes& picture, const char* name, const TiledPassRun& run)
{
    HeldImage whole(picture.clone()), tiled(picture.clone()), limited(picture.clone());
    ASSERT_TRUE(run(*whole, 4000)) << name;
    ASSERT_TRUE(run(*tiled, 300)) << name;
    ASSERT_EQ(tiled->width, whole->width) << name;
    EXPECT_LE(largestDifference(bytesOf(*tiled), bytesOf(*whole)), 1) << name;
    EXPECT_GT(largestDifference(bytesOf(*whole), bytesOf(picture)), 0) << name << " changed nothing";
    const ScopedReportedTextureLimit lowered(512);
    ASSERT_TRUE(run(*limited, 4000)) << name;
    EXPECT_LE(largestDifference(bytesOf(*limited), bytesOf(*whole)), 1) << name;
}
