// corvella_test_host <program> <profile folder> <application key> <mode> <planes> <width> <height>
//                    [<action-data file to replay>]
// Runs one hand-over as a host's plug-in would: writes a gradient request and the flag into the
// folder, starts the program with the host argument and HOME set to the folder, waits, reads
// the result and deletes the files. Prints what happened; exits 0 when a result came back.
//
// corvella_test_host --module <module .8bf> <image file> <output PNG>
// Loads a deliverable's module as a host does and runs its filter on the PNG, JPEG or TIFF image
// (with transparency); the module finds the application and the hand-over folder as usual
// (CORVANE_PROGRAM_FOLDER, HOME). Writes the image the host ends with; exits 0 when the
// filter succeeded.
#include "HandOverTestHost.h"
#include "PluginTestHost.h"

#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace
{
    int runModule(const juce::File& module, const juce::File& input, const juce::File& output)
    {
        juce::String error;
        const auto host = PluginTestHost::load(module, error);
        if (host == nullptr)
        {
            std::cerr << "cannot load the module: " << error << "\n";
            return 1;
        }
        auto document = loadHostDocument(input, 4);
        if (document.width == 0)
        {
            std::cerr << "cannot read the image " << input.getFullPathName() << "\n";
            return 1;
        }
        const auto run = host->run(document);
        std::cout << "filter result " << run.result << " after " << run.continueCalls << " continue calls"
                  << (run.errorText.isNotEmpty() ? ": " + run.errorText : juce::String()) << "\n";

        juce::Image image(juce::Image::ARGB, document.width, document.height, true);
        for (int y = 0; y < document.height; ++y)
            for (int x = 0; x < document.width; ++x)
                image.setPixelAt(x, y, juce::Colour((uint8_t) document.sample(x, y, 0), (uint8_t) document.sample(x, y, 1),
                                                    (uint8_t) document.sample(x, y, 2), (uint8_t) document.sample(x, y, 3)));
        output.deleteFile();
        juce::FileOutputStream stream(output);
        if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream(image, stream))
        {
            std::cerr << "cannot write " << output.getFullPathName() << "\n";
            return 1;
        }
        return run.result == noErr ? 0 : 1;
    }
}

int main(int argc, char* argv[])
{
    if (argc == 5 && juce::String(argv[1]) == "--module")
        return runModule(juce::File(juce::String(argv[2])), juce::File(juce::String(argv[3])), juce::File(juce::String(argv[4])));
    if (argc < 8)
    {
        std::cerr << "usage: corvella_test_host <program> <profile folder> <application key> <mode> <planes> "
                     "<width> <height> [<action-data file>]\n"
                     "       corvella_test_host --module <module .8bf> <image file> <output PNG>\n";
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
