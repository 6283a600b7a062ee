// Project files: the layout with its thumbnail, the round trip of a whole document, the older
// forms, and files that must leave the open document alone.
#include "ProjectFileLayout.h"
#include "ProjectFiles.h"
#include "ProjectTestSupport.h"

#include "foundation/SxImageCodec.h"

namespace
{
    struct ThumbnailInfo
    {
        // Both numbers come from the head of the file, right after the tag. The image stays
        // invalid when the stored bytes are not a JPEG, so callers check isValid() before using
        // it.
        int offset = 0, length = 0;
        juce::Image image;
    };

    // Reads the three leading ints itself and leaves fetching the bytes to the layout code, so the
    // stored numbers and the layout's own reader are both exercised. The tag check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    ThumbnailInfo readThumbnail(const juce::File& file)
    {
        ThumbnailInfo info;
        juce::FileInputStream in(file);
        EXPECT_EQ(in.readInt(), ProjectFileLayout::version3Tag);
        info.offset = in.readInt();
        info.length = in.readInt();
        const auto bytes = ProjectFileLayout::readThumbnailBytes(file);
        juce::MemoryInputStream jpeg(bytes, false);
        juce::JPEGImageFormat format;
        if (format.canUnderstand(jpeg))
        {
            // canUnderstand() has already read from the stream, so decoding must start again at
            // the first byte.
            jpeg.setPosition(0);
            info.image = format.decodeImage(jpeg);
        }
        return info;
    }

    juce::MemoryBlock contentOf(const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData(block);
        return block;
    }

    // A file of the version-2 form: the tag, then the set.
    void writeVersion2(const juce::File& file, const SxPropertySet& set)
    {
        juce::FileOutputStream out(file);
        // A FileOutputStream on an existing file starts at its end. Going back to 0 and truncating
        // makes the new content replace the old instead of following it.
        out.setPosition(0);
        out.truncate();
        out.writeInt(ProjectFileLayout::version2Tag);
        set.writeToStream(out);
    }
}

//==============================================================================
// A photograph of 4000 × 3000 is the size the round trip is about: stored sizes are 16-bit and
// the image text runs to tens of megabytes, which the stream reader must take in one value.
TEST_F(ProjectDocumentTest, RoundTripKeepsImageResolutionLayersAndColourHistory)
{
    installSource(4000, 3000, 300.0);
    component->effect()->setParams({ packed::make(255, 10, 200, 30), 0.25f });
    component->effect()->layerName = "Green wash";
    // The two entries differ in alpha as well as colour, so the comparison at the end also covers
    // alpha and order.
    component->readPalette(palette({ packed::make(255, 1, 2, 3), packed::make(128, 200, 100, 50) }));

    const auto file = folder.getChildFile("holiday.qhp");
    ASSERT_TRUE(component->writeProject(file));

    const auto thumbnail = readThumbnail(file);
    // The thumbnail is the last thing in the file, so its offset plus its length must give the
    // file size exactly. The cast comes before the addition so that the sum is made in 64 bits.
    EXPECT_EQ((juce::int64) thumbnail.offset + thumbnail.length, file.getSize());
    ASSERT_TRUE(thumbnail.image.isValid());
    EXPECT_EQ(thumbnail.image.getWidth(), 400);
    EXPECT_EQ(thumbnail.image.getHeight(), 400);

    // Something else is open when the project comes back.
    installSource(64, 48, 72.0);
    // Default parameters and an empty palette remove the values set above. What is checked after
    // the read can then come from the file alone, not from state left in the component.
    component->effect()->setParams({});
    component->readPalette(palette({}));

    ASSERT_TRUE(component->readProject(file));
    ASSERT_NE(component->sourceImage, nullptr);
    EXPECT_EQ(component->sourceImage->width, 4000);
    EXPECT_EQ(component->sourceImage->height, 3000);
    // The last pixel of the last row: an image cut short or shifted by a row would fail here even
    // with the right width and height.
    EXPECT_EQ(component->sourceImage->getPixel(3999, 2999), packed::make(255, 254, 254, 90));
    EXPECT_EQ(component->resolutionX, 300.0);
    EXPECT_EQ(component->resolutionY, 300.0);
    // The source keeps its 4000 pixels while the work image is a reduced copy in the same
    // proportions: 1425 × 3 / 4 gives 1068.75, hence the 1425 by 1068 render in the thumbnail
    // test.
    EXPECT_EQ(component->workImage->width, 1425);

    // The source counts as a layer too, so one effect makes two.
    ASSERT_EQ(component->getLayerManager()->getNumLayers(), 2);
    auto* tint = component->effect();
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->getParams().colour, packed::make(255, 10, 200, 30));
    EXPECT_FLOAT_EQ(tint->getParams().amount, 0.25f);
    EXPECT_EQ(tint->layerName, "Green wash");
    EXPECT_EQ(component->getLayerManager()->getSelectedLayer(), tint);

    const std::vector<PackedColor> expectedColours { packed::make(255, 1, 2, 3), packed::make(128, 200, 100, 50) };
    EXPECT_EQ(component->getHistoryColors(), expectedColours);
    // Reading a project also makes its path the current ImagePath, which a later save relies on to
    // write in place.
    EXPECT_EQ(component->getSettings()->getValue("ImagePath"), file.getFullPathName());
    EXPECT_TRUE(questions.errors.isEmpty());
}

TEST_F(ProjectDocumentTest, ThumbnailCoversTheSquareAndShowsTransparencyGrey)
{
    // A render of the work image's shape: the short side fills 400 pixels, the long one is cut.
    SxImageRgbaBytes render(1425, 1068);
    render.fill(packed::make(255, 0, 0, 255));
    // The marked columns all lie in the part that is cut. A centred square of 1068 leaves out
    // (1425 - 1068) / 2, about 178 columns, on each side, so columns 0 to 100 and 1324 to 1424
    // must not reach the thumbnail's edges at x = 0 and x = 399.
    for (int y = 0; y < render.height; ++y)
        for (int x : { 0, 1, 2, 100, 1324, 1422, 1423, 1424 })
            render.setPixel(packed::make(255, 255, 0, 0), x, y);
    const auto covered = ProjectFileLayout::makeThumbnail(render);
    ASSERT_EQ(covered->width, 400);
    EXPECT_EQ(covered->getPixel(0, 200), packed::make(255, 0, 0, 255));
    EXPECT_EQ(covered->getPixel(399, 200), packed::make(255, 0, 0, 255));

    // Nothing is drawn into this render, and the expected result is an opaque grey. It is also
    // smaller than the thumbnail, so pixel 200, 200 exists only because small renders are
    // enlarged.
    SxImageRgbaBytes clear(10, 10);
    EXPECT_EQ(ProjectFileLayout::makeThumbnail(clear)->getPixel(200, 200), packed::make(255, 127, 127, 127));
}

TEST_F(ProjectDocumentTest, OlderFormsAreRead)
{
    installSource(40, 30, 72.0);
    SxHeldImage<SxImageRgbaBytes> stored(new SxImageRgbaBytes(20, 10));
    stored->fill(packed::make(255, 9, 8, 7));

    // The layer keys without any image serve both older forms: version 2 gets a copy with the
    // document keys added, the plist form stores them as they are and puts the image behind them.
    SxPropertySet layers;
    component->getLayerManager()->saveDocument(layers, nullptr);

    // Version 2: the set right after the tag, with the document keys.
    SxPropertySet version2(layers);
    // The two resolutions differ from each other and from the open document's 72, so swapped or
    // unread values would show.
    ProjectFiles::writeDocumentProperties(version2, *stored, 150.0, 120.0);
    const auto v2 = folder.getChildFile("old.qhp");
    writeVersion2(v2, version2);
    ASSERT_TRUE(component->readProject(v2));
    EXPECT_EQ(component->sourceImage->width, 20);
    EXPECT_EQ(component->resolutionX, 150.0);
    EXPECT_EQ(component->resolutionY, 120.0);

    // The plist form: an int32, the XML text, then the image record; no resolution in it.
    const auto plist = folder.getChildFile("older.qrp");
    {
        // The inner block closes the stream, and so flushes it, before the file is read back.
        juce::FileOutputStream out(plist);
        out.writeInt(0);
        const auto text = layers.createPlistXml()->toString();
        // The extra byte is the terminating zero, which getNumBytesAsUTF8() does not count. It
        // marks where the text ends and the image record begins.
        out.write(text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
        ASSERT_TRUE(writeImageToStream(*stored, out));
    }
    ASSERT_TRUE(component->readProject(plist));
    EXPECT_EQ(component->sourceImage->width, 20);
    EXPECT_EQ(component->sourceImage->getPixel(0, 0), packed::make(255, 9, 8, 7));
    // This 150 is left from the version 2 project opened just before, since the plist form brings
    // no resolution of its own. The two reads must stay in this order for the check to hold.
    EXPECT_EQ(component->resolutionX, 150.0);
    EXPECT_NE(component->effect(), nullptr);
}

TEST_F(ProjectDocumentTest, AFileThatIsNotAWholeProjectLeavesTheDocumentAsItWas)
{
    installSource(64, 48, 200.0);
    component->effect()->setParams({ packed::make(255, 1, 2, 3), 0.75f });
    const auto good = folder.getChildFile("good.qhp");
    ASSERT_TRUE(component->writeProject(good));
    const auto bytes = contentOf(good);

    // Writes one damaged file into the test folder and hands it back, so that the list below can
    // be built in place.
    auto fileOf = [this](const juce::String& name, const void* data, size_t size) {
        const auto file = folder.getChildFile(name);
        EXPECT_TRUE(file.replaceWithData(data, size));
        return file;
    };

    SxPropertySet withoutImage;
    component->getLayerManager()->saveDocument(withoutImage, nullptr);
    const auto noImage = folder.getChildFile("no-image.qhp");
    ASSERT_TRUE(ProjectFileLayout::writeFile(noImage, withoutImage, false, nullptr));

    SxPropertySet cutImage(withoutImage);
    // The image key is present this time but holds just eight characters, so finding the key is
    // not enough to accept the file.
    cutImage.setStringValue("ORIG_IMAGE_data", "5000.abc");
    const auto cutVersion2 = folder.getChildFile("cut-v2.qhp");
    writeVersion2(cutVersion2, cutImage);

    // An array, not a pointer, so that sizeof counts the zeros at the front: 4 zeros, 19
    // characters and the final zero make 24 bytes. The four zeros fill the place of the plist
    // form's int32, and the text after them is not XML.
    const char notXml[] = "\0\0\0\0this is not a plist";
    // Each entry fails in its own way. In short-thumbnail.qhp the missing 10 bytes belong to the
    // thumbnail at the end of the file, so a project is refused even when everything before its
    // thumbnail is complete.
    const juce::File files[] = {
        fileOf("half.qhp", bytes.getData(), bytes.getSize() / 2),
        fileOf("short-thumbnail.qhp", bytes.getData(), bytes.getSize() - 10),
        noImage,
        cutVersion2,
        fileOf("text.qhp", notXml, sizeof(notXml)),
        fileOf("empty.qhp", "", 0),
        folder.getChildFile("missing.qhp"),
    };

    const auto pathBefore = component->getSettings()->getValue("ImagePath");
    // The images and the effect are compared by address, so a failed read may not even rebuild the
    // document with equal content.
    auto* sourceBefore = component->sourceImage;
    auto* workBefore = component->workImage;
    auto* effectBefore = component->effect();
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.getFileName().toStdString());
        // Cleared for each file, so the count of one at the end of the loop belongs to this file
        // alone: a refusal is told, and told once.
        questions.errors.clear();
        EXPECT_FALSE(component->readProject(file));
        EXPECT_EQ(component->sourceImage, sourceBefore);
        EXPECT_EQ(component->workImage, workBefore);
        EXPECT_EQ(component->resolutionX, 200.0);
        EXPECT_EQ(component->effect(), effectBefore);
        EXPECT_FLOAT_EQ(component->effect()->getParams().amount, 0.75f);
        EXPECT_EQ(component->getSettings()->getValue("ImagePath"), pathBefore);
        EXPECT_EQ(questions.errors.size(), 1);
    }
}

// A project naming a style this program does not have opens with that layer left out, and
// the user is told which; the layers it knows are restored as usual.
TEST_F(ProjectDocumentTest, AnUnknownStyleInAProjectIsReported)
{
    installSource(64, 48, 72.0);
    component->effect()->setParams({ packed::make(255, 9, 8, 7), 0.5f });
    const auto file = folder.getChildFile("unknown.qhp");
    ASSERT_TRUE(component->writeProject(file));

    // Reads the file without touching the component, which gives the test a settings set it can
    // edit and write again.
    ProjectContent content = ProjectFiles::readProjectFile(file);
    ASSERT_TRUE(content.isUsable());
    SxPropertySet stored = content.settings;
    // The source is not part of LayerCount, and the numbered keys start at 1: the tint is layer 1
    // here although the manager counts two layers.
    ASSERT_EQ(stored.getIntValue("LayerCount"), 1);
    // A second layer of a style from elsewhere, stored as the first one is.
    stored.setIntValue("LayerCount", 2);
    stored.setStringValue("ClassName2", "VanishedStyle");
    // The parameters are a copy of a valid set, which leaves the style name as the one thing wrong
    // with layer 2.
    stored.setStringValue("EffectDictionary2", stored.getValue("EffectDictionary1"));
    const auto edited = folder.getChildFile("edited.qhp");
    ASSERT_TRUE(ProjectFileLayout::writeFile(edited, stored, false, nullptr));

    questions.errors.clear();
    ASSERT_TRUE(component->readProject(edited));
    EXPECT_EQ(component->getLayerManager()->getNumLayers(), 2) << "the source and the known layer";
    EXPECT_FLOAT_EQ(component->effect()->getParams().amount, 0.5f);
    ASSERT_EQ(questions.errors.size(), 1);
    EXPECT_TRUE(questions.errors[0].startsWith("Unknown Style: ")) << questions.errors[0];
    EXPECT_TRUE(questions.errors[0].contains("VanishedStyle")) << questions.errors[0];

    // A project of known styles only says nothing.
    questions.errors.clear();
    ASSERT_TRUE(component->readProject(file));
    EXPECT_TRUE(questions.errors.isEmpty());
}

TEST_F(ProjectDocumentTest, WritingReplacesAFileButNeverAFolder)
{
    installSource(32, 32, 72.0);

    const auto existing = folder.getChildFile("old.qhp");
    // The old content is plain text, so a usable project afterwards proves that it was replaced.
    ASSERT_TRUE(existing.replaceWithText("an older project"));
    ASSERT_TRUE(component->writeProject(existing));
    EXPECT_TRUE(ProjectFiles::readProjectFile(existing).isUsable());

    // A folder that carries a project's name and has something in it to lose.
    const auto directory = folder.getChildFile("album.qhp");
    ASSERT_TRUE(directory.getChildFile("photo.jpg").create().wasOk());
    EXPECT_FALSE(component->writeProject(directory));
    EXPECT_TRUE(directory.getChildFile("photo.jpg").existsAsFile());

    // No temporary file is left behind by either write.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles), 1);
}

TEST_F(ProjectDocumentTest, OpeningAsksAboutUnsavedChangesOnlyWhenThereAreSome)
{
    installSource(32, 32, 72.0);
    const auto project = folder.getChildFile("p.qhp");
    ASSERT_TRUE(component->writeProject(project));
    // The open document is 16 wide and the stored one 32, so the width tells below which of them
    // is open.
    installSource(16, 16, 72.0);

    component->getSettings()->setValue("freshProject", true);
    component->openProjectWithPrompt(project);
    EXPECT_TRUE(questions.asked.isEmpty());
    EXPECT_EQ(component->sourceImage->width, 32);

    installSource(16, 16, 72.0);
    component->getSettings()->setValue("freshProject", false);
    questions.yesNoCancel = SxQuestionDialogs::cancel;
    component->openProjectWithPrompt(project);
    // The list is not cleared between the calls, so a single entry also confirms that the first
    // opening asked nothing. After Cancel the open document is still the one 16 wide.
    EXPECT_EQ(questions.asked, juce::StringArray("Save Project?"));
    EXPECT_EQ(component->sourceImage->width, 16);

    questions.yesNoCancel = SxQuestionDialogs::no;
    component->openProjectWithPrompt(project);
    EXPECT_EQ(component->sourceImage->width, 32);

    // Yes saves the current document first, then opens the project that was asked for.
    installSource(16, 16, 72.0);
    // The current path names a photograph, not a project, so Yes cannot save in place and has to
    // ask for a file.
    component->getSettings()->setValue("ImagePath", folder.getChildFile("photo.jpg").getFullPathName());
    component->getSettings()->setValue("freshProject", false);
    questions.yesNoCancel = SxQuestionDialogs::yes;
    // Given without an extension; the project is expected under saved-first.qhp.
    questions.saveAnswer = folder.getChildFile("saved-first");
    component->openProjectWithPrompt(project);
    EXPECT_EQ(ProjectFiles::readProjectFile(folder.getChildFile("saved-first.qhp")).source->width, 16);
    EXPECT_EQ(component->sourceImage->width, 32);
    EXPECT_EQ(component->getSettings()->getValue("ImagePath"), project.getFullPathName());

    // With a project open, Yes saves it in place and still opens the one asked for.
    const auto other = folder.getChildFile("other.qhp");
    installSource(8, 8, 72.0);
    ASSERT_TRUE(component->writeProject(other));
    installSource(24, 24, 72.0);
    // The answer is still Yes from above. p.qhp held an image 32 wide, so finding 24 in it
    // afterwards shows that the open document was saved over it before other.qhp, 8 wide, was
    // opened.
    component->getSettings()->setValue("ImagePath", project.getFullPathName());
    component->getSettings()->setValue("freshProject", false);
    component->openProjectWithPrompt(other);
    EXPECT_EQ(ProjectFiles::readProjectFile(project).source->width, 24);
    EXPECT_EQ(component->sourceImage->width, 8);
}
