// A plain driver for the EXIF fuzz target, for machines without libFuzzer and for reproducing
// findings:
//   exif_replay --seeds DIR      writes the seed corpus into DIR
//   exif_replay --mutate N       runs N deterministic mutations of the seeds
//   exif_replay FILE_OR_DIR...   runs each file once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "../tests/ExifFixtures.h"

// Feeds inputs to the fuzz entry point from an ordinary main, one after another in a single
// process. The fixture JPEGs become seeds that carry the selector byte the entry point expects in
// front; they are either written out as files or mutated in memory. Files named on the command
// line go in unchanged, so a written seed or a saved finding replays exactly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{
    using ExifFixtures::Bytes;

    // Each seed twice: as a whole stream, and the EXIF block of its first EXIF section alone.
    std::vector<Bytes> fuzzSeeds()
    {
        std::vector<Bytes> seeds;
        for (const Bytes& jpeg : ExifFixtures::makeSeedInputs())
        {
            // The top bit selects the whole-stream reading, and the clear lowest bit selects the
            // metadata and image data mode.
            Bytes whole { 0x80 };
            whole.insert(whole.end(), jpeg.begin(), jpeg.end());
            seeds.push_back(whole);

            // Begins after the two-byte start marker. The bound keeps the marker, length and
            // "Exif" reads inside the buffer and leaves at least one byte for the block.
            for (size_t i = 2; i + 10 < jpeg.size(); ++i)
            {
                if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xE1 && std::memcmp(&jpeg[i + 4], "Exif", 4) == 0)
                {
                    // The big-endian length counts its own two bytes but not the marker: a length
                    // of 32 ends the section at i + 34, so the block is the 24 bytes from i + 10.
                    // A section cut short ends with the data instead.
                    const size_t end = i + 2 + (size_t) ((jpeg[i + 2] << 8) | jpeg[i + 3]);
                    Bytes block { 0x00 };
                    // Skips the marker (2), the length (2) and the Exif identifier (6), because
                    // the entry point puts its own header around the block.
                    block.insert(block.end(), jpeg.begin() + (long) i + 10, jpeg.begin() + (long) std::min(end, jpeg.size()));
                    seeds.push_back(block);
                    break;
                }
            }
        }
        return seeds;
    }

    int writeSeeds(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        int index = 0;
        for (const Bytes& seed : fuzzSeeds())
        {
            std::ofstream out(folder / ("seed-" + std::to_string(index++)), std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.data()), (std::streamsize) seed.size());
        }
        std::printf("%d seeds written to %s\n", index, folder.c_str());
        return 0;
    }

    int mutate(long runs)
    {
        const std::vector<Bytes> seeds = fuzzSeeds();
        // The fixed seed makes a run repeatable, so a failing input turns up again with the same
        // count.
        ExifFixtures::Mutator mutator(20240601);
        for (long i = 0; i < runs; ++i)
        {
            // Takes the seeds in turn: with 5 seeds, run 7 mutates seed 2.
            const Bytes input = mutator.mutate(seeds[(size_t) i % seeds.size()]);
            LLVMFuzzerTestOneInput(input.data(), input.size());
        }
        std::printf("%ld mutated inputs read\n", runs);
        return 0;
    }

    void replayFile(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--seeds") == 0)
        return writeSeeds(argv[2]);
    // atol gives 0 for text that is not a number, and then no input is run.
    if (argc == 3 && std::strcmp(argv[1], "--mutate") == 0)
        return mutate(std::atol(argv[2]));
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s --seeds DIR | --mutate N | FILE_OR_DIR...\n", argv[0]);
        return 2;
    }

    int files = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path))
        {
            // Only the folder's own regular files are run; subfolders are not entered.
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                {
                    replayFile(entry.path());
                    ++files;
                }
        }
        else
        {
            replayFile(path);
            ++files;
        }
    }
    std::printf("%d files read\n", files);
    return 0;
}
