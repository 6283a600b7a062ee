// corvella_test_host <program> <profile folder> <application key> <mode> <planes> <width> <height>
//                    [<action-data file to replay>]
// Runs one hand-over as a host's plug-in would: writes a gradient request and the flag into the
// folder, starts the program with the host argument and HOME set to the folder, waits, reads
// the result and deletes the files. Prints what happened; exits 0 when a result came back.
#include "HandOverTestHost.h"

#include <iostream>

int main(int argc, char* argv[])
{
    if (argc < 8)
    {
        std::cerr << "usage: corvella_test_host <program> <profile folder> <application key> <mode> <planes> "
                     "<width> <height> [<action-data file>]\n";
        return 2;
    }
    const juce::File program { juce::String(argv[1]) }, folder { juce::String(argv[2]) };
    const int mode = std::atoi(argv[4]), planes = std::atoi(argv[5]), width = std::atoi(argv[6]),
              height = std::atoi(argv[7]);
    const juce::String actionText = argc > 8 ? juce::File(juce::String(argv[8])).loadFileAsString() : juce::String();

    HandOverTestHost host(folder);
    if (auto started = host.start(makeGradientRequest(argv[3], mode, planes, width, height, 0), actionText);
        started.failed())
    {
        std::cerr << "cannot write the request: " << started.getErrorMessage() << "\n";
        return 1;
    }

    SxPlatform::ProcessLaunch launch { program, { "photoshop " }, {}, {} };
    launch.environment.set("HOME", folder.getFullPathName());
    const auto exit = host.runApplication(launch, 10 * 60 * 1000);
    std::cout << "application ended: kind " << (int) exit.kind << ", code " << exit.code << "\n";

    const auto result = host.readResult();
    host.finish();
    if (! result)
    {
        std::cout << "no result: " << result.error << "\n";
        return 1;
    }
    std::cout << "result: " << result->pixelData.getSize() << " pixel bytes from " << result->name << "\n";
    return 0;
}
