// Sending the picture to the maker's other programs: a maker folder of its own with two small
// programs that record the arguments they were started with, a link to the running test
// program beside them, and a pictures folder of the test's own.
#include "LaunchTestSupport.h"
#include "SxProShareSendToAppController.h"

#include "foundation/SxImageRgbaBytes.h"
#include "platform/SxMakerPrograms.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    struct RecordingOwner : SxSendToAppOwner
    {
        SxImageRgbaBytes* renderImageToSend() override
        {
            ++renders;
            return image;
        }
        juce::File getImageFileToSend() override { return opened; }
        juce::Component* getActivityParent() override { return &parent; }
        void showSendToActivity(juce::Component&, bool show) override { activityShown += show ? 1 : -1; }
        void reportSendToFailure(const juce::String& title, const juce::String& message) override
        {
            alerts.add(title + ": " + message);
        }

        SxImageRgbaBytes* image = nullptr;
        juce::File opened;
        juce::Component parent;
        int renders = 0, activityShown = 0;
        juce::StringArray alerts;
    };

    class SendToApp : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            makerFolder = temporary.getFolder().getChildFile("Maker Programs");
            records = temporary.getFolder().getChildFile("records");
            pictures = temporary.getFolder().getChildFile("My Pictures");
            ASSERT_TRUE(makerFolder.createDirectory() && records.createDirectory());
            writeProgram("Aquarelle Studio.app");
            writeProgram("Brushwork");
            // What the scan leaves out: this program through a link, a plain file, a hidden program.
            ASSERT_TRUE(SxPlatform::getRunningProgramFile().createSymbolicLink(makerFolder.getChildFile("Corvella"), true));
            makerFolder.getChildFile("readme.txt").replaceWithText("not a program");
            writeProgram(".hidden");
            // An icon beside one of them.
            juce::Image icon(juce::Image::ARGB, 8, 8, true);
            icon.clear(icon.getBounds(), juce::Colours::orange);
            juce::FileOutputStream out(makerFolder.getChildFile("Brushwork.png"));
            ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(icon, out));

            SxPlatform::setMakerProgramsFolder(makerFolder);
            SxPlatform::setUserPicturesFolder(pictures);
            image = new SxImageRgbaBytes(6, 4);
            owner.image = image;
            owner.opened = juce::File("/photos/sunset.jpg");
        }

        void TearDown() override
        {
            SxPlatform::setMakerProgramsFolder({});
            SxPlatform::setUserPicturesFolder({});
            image->release();
        }

        void writeProgram(const juce::String& name)
        {
            const auto program = makerFolder.getChildFile(name);
            const auto record = records.getChildFile(name + ".txt");
            // The count, then each argument on its own line; renamed into place when complete.
            program.replaceWithText("#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '"
                                    + record.getFullPathName() + ".part' && mv '" + record.getFullPathName() + ".part' '"
                                    + record.getFullPathName() + "'\n",
                                    false, false, "\n");
            ::chmod(program.getFullPathName().toRawUTF8(), 0755);
        }

        // The arguments the program was started with, once it has written them.
        juce::StringArray argumentsOf(const juce::String& name, int waitMs = 5000)
        {
            const auto record = records.getChildFile(name + ".txt");
            for (int waited = 0; ! record.existsAsFile() && waited < waitMs; waited += 10)
                juce::Thread::sleep(10);
            juce::StringArray lines;
            lines.addLines(record.loadFileAsString());
            lines.removeEmptyStrings();
            return lines;
        }

        std::unique_ptr<SxProShareSendToAppController> scanned()
        {
            auto controller = std::make_unique<SxProShareSendToAppController>(&owner);
            controller->waitForScan();
            return controller;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        launchtest::TemporaryFolder temporary;
        juce::File makerFolder, records, pictures;
        SxImageRgbaBytes* image = nullptr;
        RecordingOwner owner;
    };
}

TEST_F(SendToApp, TheScanListsTheOtherProgramsWithTheirIcons)
{
    const auto controller = scanned();
    const auto programs = controller->getPrograms();
    ASSERT_EQ(programs.size(), 2);
    EXPECT_EQ(programs[0].getFileName(), "Aquarelle Studio.app");
    EXPECT_EQ(programs[1].getFileName(), "Brushwork");
    EXPECT_TRUE(controller->getAppIcon(programs[0]).isNull());
    EXPECT_EQ(controller->getAppIcon(programs[1]).getWidth(), 8);
    EXPECT_TRUE(controller->getAppIcon(makerFolder.getChildFile("Corvella")).isNull());
}

TEST_F(SendToApp, AMissingMakerFolderListsNothing)
{
    SxPlatform::setMakerProgramsFolder(temporary.getFolder().getChildFile("absent"));
    const auto controller = scanned();
    EXPECT_TRUE(controller->getPrograms().isEmpty());
    controller->sendToApp(100);
    EXPECT_EQ(owner.renders, 0);
}

TEST_F(SendToApp, TheNextFreeNumberedNameIsWrittenAndHandedOverAsOneArgument)
{
    const auto folder = pictures.getChildFile("Corvane");
    ASSERT_TRUE(folder.createDirectory());
    folder.getChildFile("sunset.png").replaceWithText("earlier");
    folder.getChildFile("sunset(1).png").replaceWithText("earlier");

    const auto controller = scanned();
    controller->sendToApp(100);
    const auto expected = folder.getChildFile("sunset(2).png");
    // The folder's name has a blank, and so does the program's.
    EXPECT_EQ(argumentsOf("Aquarelle Studio.app"), juce::StringArray(juce::String("1"), expected.getFullPathName()));
    EXPECT_TRUE(owner.alerts.isEmpty()) << owner.alerts.joinIntoString("\n");
    EXPECT_EQ(owner.activityShown, 0);
    const auto written = juce::PNGImageFormat::loadFrom(expected);
    EXPECT_EQ(written.getWidth(), 6);
    EXPECT_EQ(written.getHeight(), 4);
    EXPECT_EQ(folder.getChildFile("sunset.png").loadFileAsString(), "earlier");
}

TEST_F(SendToApp, CommandsOutsideTheListDoNothing)
{
    const auto controller = scanned();
    for (const int command : { 99, 100 + controller->getPrograms().size(), 15050, -1 })
        controller->sendToApp(command);
    EXPECT_EQ(owner.renders, 0);
    EXPECT_FALSE(pictures.exists());
}

TEST_F(SendToApp, ADocumentWithoutAnOpenedFileGetsAFixedName)
{
    owner.opened = juce::File();
    const auto controller = scanned();
    controller->sendToApp(101);
    EXPECT_EQ(argumentsOf("Brushwork"),
              juce::StringArray(juce::String("1"), pictures.getChildFile("Corvane").getChildFile("Untitled.png").getFullPathName()));
}

TEST_F(SendToApp, NumberedNamesAreNeverSharedBetweenSends)
{
    const auto folder = temporary.getFolder().getChildFile("numbered");
    ASSERT_TRUE(folder.createDirectory());
    const auto first = SxProShareSendToAppController::createNumberedPicture(folder, "sunset");
    const auto second = SxProShareSendToAppController::createNumberedPicture(folder, "sunset");
    EXPECT_EQ(first.getFileName(), "sunset.png");
    EXPECT_EQ(second.getFileName(), "sunset(1).png");
}

TEST_F(SendToApp, AnUnwritablePicturesFolderIsReportedAndStartsNothing)
{
    // A file where the folder should be: no user, not even the superuser, can write into it.
    ASSERT_TRUE(pictures.replaceWithText("in the way"));
    const auto controller = scanned();
    controller->sendToApp(100);
    ASSERT_EQ(owner.alerts.size(), 1);
    EXPECT_TRUE(owner.alerts[0].startsWith("Cannot Send Picture: The picture could not be written")) << owner.alerts[0];
    EXPECT_TRUE(argumentsOf("Aquarelle Studio.app", 300).isEmpty());
}

TEST_F(SendToApp, AProgramThatCannotStartIsReported)
{
    const auto controller = scanned();
    makerFolder.getChildFile("Brushwork").deleteFile();
    controller->sendToApp(101);
    ASSERT_EQ(owner.alerts.size(), 1);
    EXPECT_TRUE(owner.alerts[0].contains("The process could not be started")) << owner.alerts[0];
    // The picture was written all the same.
    EXPECT_TRUE(pictures.getChildFile("Corvane").getChildFile("sunset.png").existsAsFile());
}

TEST_F(SendToApp, NothingToSendIsReported)
{
    owner.image = nullptr;
    const auto controller = scanned();
    controller->sendToApp(100);
    EXPECT_EQ(owner.alerts, juce::StringArray("Cannot Send Picture: There is no image to send."));
    EXPECT_FALSE(pictures.exists());
}
