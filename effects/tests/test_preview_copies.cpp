// The preset-thumbnail renderer's copies leave what the user made alone: a style whose layers
// share one brush mask renders its thumbnails while the document's layer holds a brushed mask.
#include "OndelleTestSupport.h"

#include "app/RenderPresetImagePreviewsThread.h"
#include "app/UnihostComponent.h"
#include "effects/EffectUserState.h"
#include "foundation/SxPropertySet.h"
#include "foundation/tests/UniqueTempFolder.h"

#include <algorithm>
#include <vector>

namespace
{
    struct BrushMask
    {
        int width = 0, height = 0;
        std::vector<uint8_t> bytes;

        uint8_t at(int x, int y) const { return bytes[(size_t) (y * width + x)]; }
        bool operator==(const BrushMask& other) const
        {
            return width == other.width && height == other.height && bytes == other.bytes;
        }
    };

    // A small style of the kind later families are: one brush mask for every layer of the
    // class. Unguarded, its copies would wipe the mask on a preset and refit it to their image.
    class SharedBrushStyle : public Layer
    {
    public:
        static EffectUserState<BrushMask>& brushing()
        {
            static EffectUserState<BrushMask> shared;
            return shared;
        }

        Layer* createInstance() const override { return new SharedBrushStyle(); }
        juce::String getDisplayName() const override { return "Shared Brush"; }

        void setSourceImage(SxImageRgbaBytes* image, bool flag) override
        {
            Layer::setSourceImage(image, flag);
            if (image != nullptr)
                brushing().edit(*this, [image](BrushMask& mask) {
                    mask.width = image->width;
                    mask.height = image->height;
                    mask.bytes.assign((size_t) image->width * (size_t) image->height, 0);
                });
        }

        void loadProperties(const SxPropertySet& set, const SaveOptions* options) override
        {
            darkening = (float) set.getDoubleValue("darkening", 0.5);
            brushing().edit(*this, [](BrushMask& mask) { std::fill(mask.bytes.begin(), mask.bytes.end(), 0); });
            Layer::loadProperties(set, options);
        }

        // Darkens where the user brushed, through a copy of the mask scaled to the input.
        void renderEffect(RenderRequest& renderRequest) override
        {
            Layer::renderEffect(renderRequest);
            if (result == nullptr || renderRequest.input == nullptr)
                return;
            result->copyPixelsFrom(*renderRequest.input);
            const auto mask = brushing().snapshot(*this);
            if (mask->width == 0 || mask->height == 0)
                return;
            for (int y = 0; y < result->height; ++y)
                for (int x = 0; x < result->width; ++x)
                    if (mask->at(x * mask->width / result->width, y * mask->height / result->height) != 0)
                    {
                        const PackedColor c = result->getPixel(x, y);
                        const auto dim = [this](uint8_t v) { return (uint8_t) ((float) v * (1.0f - darkening)); };
                        result->setPixel(packed::make(packed::alpha(c), dim(packed::red(c)), dim(packed::green(c)),
                                                      dim(packed::blue(c))), x, y);
                    }
        }

        float darkening = 0.5f;
    };
}

using PreviewCopies = OndelleTest;

TEST_F(PreviewCopies, ThumbnailsOfAStyleSharingBrushingLeaveTheDocumentsMaskUnchanged)
{
    auto photo = makePicture(150, 100);
    SharedBrushStyle document;
    document.setSourceImage(photo.get(), false);
    ASSERT_TRUE(SharedBrushStyle::brushing().edit(document, [](BrushMask& mask) {
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x)
                mask.bytes[(size_t) (y * mask.width + x)] = (uint8_t) ((x / 10 + y / 10) % 2 ? 255 : 0);
    }));
    const BrushMask brushed = *SharedBrushStyle::brushing().snapshot(document);

    const juce::File folder = makeUniqueTempFolder("corvella-preview-copies");
    ASSERT_TRUE(folder.createDirectory());
    juce::Array<juce::File> presets;
    for (int i = 0; i < 3; ++i)
    {
        SxPropertySet set;
        set.setFloatValue("darkening", 0.2f * (float) (i + 1));
        presets.add(folder.getChildFile("Style " + juce::String(i) + ".pre"));
        ASSERT_TRUE(set.createPlistXml()->writeTo(presets.getLast()));
    }

    UnihostComponent owner;
    RenderPresetImagePreviewsThread thread(owner, *photo, document, presets, {});
    thread.startThread();
    // A document render runs at the same time, at another size, as a full-size save does.
    auto larger = makePicture(300, 200);
    for (int i = 0; i < 5; ++i)
    {
        RenderRequest request = requestFor(*larger);
        request.fullSize = 1;
        document.setNeedsRender(true);
        ASSERT_NE(document.getResult(request), nullptr);
    }
    ASSERT_TRUE(thread.waitForThreadToExit(-1)); // it ends once every preset has its thumbnail
    const auto previews = thread.takeFinishedPreviews();

    EXPECT_TRUE(*SharedBrushStyle::brushing().snapshot(document) == brushed) << "the user's mask, byte for byte";
    // The thumbnails are painted without the user's brushing: the photo as it came.
    SxHeldImage<SxImageRgbaBytes> picture(photo->clone());
    picture->resizeToFill(SxRectF::ofImage(RenderPresetImagePreviewsThread::previewSize,
                                           RenderPresetImagePreviewsThread::previewSize), ResampleQuality::bilinear);
    EXPECT_EQ(previews.size(), 3u);
    for (const auto& preview : previews)
        EXPECT_TRUE(preview.image->isEqualTo(*picture)) << preview.file.getFileName();
    // The document's own render does show the brushing.
    EXPECT_FALSE(document.getResultImage()->isEqualTo(*larger));
    folder.deleteRecursively();
}
