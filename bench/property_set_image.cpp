// A 6000 × 4000 colour image through a property set: the image stored into the set and
// loaded back (compressed and uncompressed forms), then the set holding it written and read
// as a plain stream and as a "CPRP" stream. Each case runs in its own child process so that
// its peak memory (getrusage ru_maxrss, reset after the case's setup) is its own; the
// counters give the resident memory before the timed step and its peak during it.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"

namespace
{
    constexpr int imageWidth = 6000;
    constexpr int imageHeight = 4000;
    const char* const imageKey = "image";

    // Crosses the pipe as raw bytes, so it must stay trivially copyable: no strings, vectors or
    // pointers.
    struct Measurement
    {
        // Negative means that no result arrived. runCase tests for this, so a real measurement
        // must never be below zero.
        double seconds = -1.0;
        long startKB = 0;
        long peakKB = 0;
    };

    // Linux gives ru_maxrss in kilobytes. It is a high-water mark that does not fall when memory
    // is freed, which is why measure resets it first.
    long maxRssKB()
    {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }

    // Lowers the recorded peak to the current resident size (Linux "clear_refs" 5).
    void resetPeakRss()
    {
        if (FILE* f = std::fopen("/proc/self/clear_refs", "w"))
        {
            std::fputs("5", f);
            std::fclose(f);
        }
    }

    // The order matters: after the reset the peak equals the current size, so the first reading is
    // the memory held before the step. The second is taken once the clock has been read, so it
    // adds nothing to the time.
    template <typename Step>
    Measurement measure(Step&& step)
    {
        resetPeakRss();
        Measurement m;
        m.startKB = maxRssKB();
        const auto start = std::chrono::steady_clock::now();
        step();
        m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m.peakKB = maxRssKB();
        return m;
    }

    // Runs one case in a child process and collects its measurement through a pipe.
    Measurement runIsolated(const std::function<Measurement()>& body)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return {};

        // The child does the setup and the step in its own address space. All its memory goes when
        // it exits, so no case raises the starting size of the next.
        const pid_t pid = fork();
        if (pid == 0)
        {
            close(fds[0]);
            const Measurement m = body();
            // The struct is far smaller than PIPE_BUF, so it goes through in one piece and the
            // parent can fetch it with a single read.
            [[maybe_unused]] const auto written = write(fds[1], &m, sizeof(m));
            // Skips the exit handlers and stdio buffers inherited from the parent. A normal exit
            // could print the parent's pending output a second time.
            _exit(0);
        }

        // Must come before the read: while the parent holds a write end itself, a child that dies
        // without writing would leave the read waiting forever instead of returning 0.
        close(fds[1]);
        Measurement m;
        // After a failed fork the read is not attempted. A short read may have filled part of m,
        // so it is set back to the failure value.
        if (pid < 0 || read(fds[0], &m, sizeof(m)) != (ssize_t) sizeof(m))
            m = {};
        close(fds[0]);
        if (pid > 0)
            waitpid(pid, nullptr, 0);
        return m;
    }

    // Smooth gradients with a little noise: compresses roughly like a photograph.
    SxImageRgbaBytes* makePhoto()
    {
        auto* image = new SxImageRgbaBytes(imageWidth, imageHeight);
        // A fixed seed gives every case the same picture. The unsigned arithmetic wraps at 32 bits
        // by definition.
        uint32_t noise = 12345;
        for (int y = 0; y < imageHeight; ++y)
        {
            uint8_t* p = image->getLinePointer(y);
            for (int x = 0; x < imageWidth; ++x, p += 4)
            {
                noise = noise * 1664525u + 1013904223u;
                // The top three bits give a jitter of 0 to 7.
                const int jitter = (int) (noise >> 29);
                p[0] = 255;
                // The mask wraps sums above 255: at x = 5999 the gradient is 254, and a jitter of
                // 7 makes 261, stored as 5. The last channel stays between 64 and 197.
                p[1] = (uint8_t) ((x * 255 / imageWidth + jitter) & 0xff);
                p[2] = (uint8_t) ((y * 255 / imageHeight + jitter) & 0xff);
                p[3] = (uint8_t) (((x + y) * 127 / (imageWidth + imageHeight) + 64 + jitter) & 0xff);
            }
        }
        return image;
    }

    SxPropertySet makeSetWithImage(bool uncompressed)
    {
        SxPropertySet set;
        set.setStringValue("layerName", "Photo");
        auto* image = makePhoto();
        image->saveToPropertySet(set, imageKey, uncompressed);
        image->release();
        return set;
    }

    juce::MemoryBlock streamOf(const SxPropertySet& set, bool compressed)
    {
        juce::MemoryOutputStream out;
        compressed ? set.writeCompressedToStream(out) : set.writeToStream(out);
        return out.getMemoryBlock();
    }

    Measurement saveImage(bool uncompressed)
    {
        auto* image = makePhoto();
        SxPropertySet set;
        // The photo exists before the measurement and so counts in the starting memory. The set
        // lives outside the step, so destroying it is not timed.
        const auto m = measure([&] { image->saveToPropertySet(set, imageKey, uncompressed); });
        image->release();
        return m;
    }

    Measurement loadImage(bool uncompressed)
    {
        const auto set = makeSetWithImage(uncompressed);
        return measure([&] {
            // The flag must be the one the set was made with, as it selects the stored form to
            // look for.
            auto* image = SxImageRgbaBytes::loadFromPropertySet(set, imageKey, uncompressed);
            if (image != nullptr)
                image->release();
        });
    }

    Measurement writeSet(bool uncompressedImage, bool compressedStream)
    {
        const auto set = makeSetWithImage(uncompressedImage);
        return measure([&] {
            juce::MemoryOutputStream out;
            compressedStream ? set.writeCompressedToStream(out) : set.writeToStream(out);
            benchmark::DoNotOptimize(out.getDataSize());
        });
    }

    Measurement readSet(bool uncompressedImage, bool compressedStream)
    {
        // The set is a temporary and is gone after this line, so only the stream's bytes are held
        // when the measurement starts.
        const auto bytes = streamOf(makeSetWithImage(uncompressedImage), compressedStream);
        return measure([&] {
            // With false the stream reads the block in place. A copy would add the whole stream to
            // the peak.
            juce::MemoryInputStream in(bytes, false);
            SxPropertySet set;
            // No flag is passed for the form: the same call takes the plain and the "CPRP" stream.
            set.readFromStream(in);
            benchmark::DoNotOptimize(set.getAllProperties().size());
        });
    }

    void runCase(benchmark::State& state, std::function<Measurement()> body)
    {
        for (auto _ : state)
        {
            const auto m = runIsolated(body);
            if (m.seconds < 0.0)
            {
                state.SkipWithError("the case's child process failed");
                return;
            }
            // Reports the child's own time for the step, which leaves out the fork and the setup.
            // UseManualTime needs this call in each iteration.
            state.SetIterationTime(m.seconds);
            state.counters["start_MB"] = (double) m.startKB / 1024.0;
            state.counters["peak_MB"] = (double) m.peakKB / 1024.0;
        }
    }

    void registerCases()
    {
        // For writeSet and readSet the first flag is the image's form and the second the stream's:
        // (false, true) is a compressed image in a "CPRP" stream.
        const struct
        {
            const char* name;
            std::function<Measurement()> body;
        } cases[] = {
            { "image_save/compressed", [] { return saveImage(false); } },
            { "image_load/compressed", [] { return loadImage(false); } },
            { "image_save/uncompressed", [] { return saveImage(true); } },
            { "image_load/uncompressed", [] { return loadImage(true); } },
            { "set_write_plain/compressed_image", [] { return writeSet(false, false); } },
            { "set_read_plain/compressed_image", [] { return readSet(false, false); } },
            { "set_write_cprp/compressed_image", [] { return writeSet(false, true); } },
            { "set_read_cprp/compressed_image", [] { return readSet(false, true); } },
            { "set_write_plain/uncompressed_image", [] { return writeSet(true, false); } },
            { "set_read_plain/uncompressed_image", [] { return readSet(true, false); } },
            { "set_write_cprp/uncompressed_image", [] { return writeSet(true, true); } },
            { "set_read_cprp/uncompressed_image", [] { return readSet(true, true); } },
        };

        // The table is gone by the time the benchmarks run. Registration keeps its own copy of
        // each body.
        for (const auto& c : cases)
            benchmark::RegisterBenchmark(c.name, runCase, c.body)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    }
}

int main(int argc, char** argv)
{
    // The cases are registered at run time, so this must come before RunSpecifiedBenchmarks, which
    // sees only what is registered by then.
    registerCases();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
