#pragma once
// The window a style lives in, and what a user makes on the picture beside a style's
// settings, made the way the style's own tools make it: three spotlights (the black-and-white, portrait and soft glow styles), hidden
// and shown clicks (the cubist planes), a text and a library object beside the photograph (the
// chalk board), a bubble and a sticker (the comics), a painted mark and an outline (the
// stylized watercolours' mask).
#include "app/Layer.h"
#include "app/LayerCallback.h"
#include "effects/EffectEllipses.h"
#include "effects/comics/Comic.h"
#include "effects/portrait/OilRealism.h"
#include "effects/slatewise/SlatewiseEffect.h"
#include "effects/soft_glow/SepiaOverlay.h"
#include "effects/starkmono/BlackWhite.h"
#include "effects/stylized_watercolour/StylizedWatercolor.h"
#include "effects/tesserin/TesserinPlane.h"
#include "foundation/SxImageRgbaBytes.h"

namespace userstate
{
    // The main component as a style meets it: the work image through the layer callback.
    class Window : public LayerCallback
    {
    public:
        explicit Window(SxImageRgbaBytes& work) : picture(work) {}
        SxImageRgbaBytes* getWorkImage() override { return &picture; }
        SxImageRgbaBytes* getFullSizeImage() override { return &picture; }

    private:
        SxImageRgbaBytes& picture;
    };

    inline void threeSpotlights(spotlights::SpotlightList& list, const SxImageRgbaBytes& picture)
    {
        list.edit([&picture](spotlights::SpotlightSet& set) {
            set.frameWidth = (float) picture.width;
            set.frameHeight = (float) picture.height;
            set.ellipses.clear();
            // Shares of the picture: centre x, centre y, radius x, radius y.
            const float places[][4] = { { 0.2f, 0.3f, 0.15f, 0.15f }, { 0.7f, 0.5f, 0.2f, 0.2f }, { 0.5f, 0.75f, 0.1f, 0.3f } };
            for (const auto& p : places)
            {
                EllipseShape e;
                e.centre = { p[0] * (float) picture.width, p[1] * (float) picture.height };
                e.radii = { p[2] * (float) picture.width, p[3] * (float) picture.height };
                e.angle = 0.25;
                e.update();
                set.ellipses.push_back(e);
            }
        });
    }

    inline SelectMaskData markAndOutline(const SxImageRgbaBytes& picture)
    {
        const float w = (float) picture.width, h = (float) picture.height;
        SelectMaskData mask;
        Path marks;
        marks.add(PathPoint(0.2f * w, 0.25f * h));
        marks.add(PathPoint(0.55f * w, 0.5f * h));
        SxStroke stroke(marks, packed::make(255, 255, 255, 255), 1.0f);
        stroke.diameter = 0.15f * w;
        mask.strokes.push_back(stroke);
        SxBezierCurve outline;
        outline.closed = true;
        outline.positivePath = true;
        for (const auto& corner : { PathPoint(0.1f * w, 0.1f * h), PathPoint(0.7f * w, 0.15f * h), PathPoint(0.65f * w, 0.8f * h) })
            outline.anchors.push_back(BezierAnchor(corner, corner, corner));
        mask.curves.push_back(outline);
        return mask;
    }

    // False for a style that keeps nothing of the user's beside its settings.
    inline bool addTo(Layer& style, const SxImageRgbaBytes& picture)
    {
        if (auto* blackWhite = dynamic_cast<BlackWhite*>(&style))
            threeSpotlights(blackWhite->getEllipses(), picture);
        else if (auto* portrait = dynamic_cast<OilRealism*>(&style))
            threeSpotlights(portrait->getEllipses(), picture);
        else if (auto* glow = dynamic_cast<Sepia_Overlay*>(&style))
            threeSpotlights(glow->getEllipses(), picture);
        else if (auto* cubist = dynamic_cast<Tesserin_Plane*>(&style))
        {
            Path hidden, shown;
            hidden.add(PathPoint(0.2f * (float) picture.width, 0.25f * (float) picture.height));
            hidden.add(PathPoint(0.5f * (float) picture.width, 0.6f * (float) picture.height));
            shown.add(PathPoint(0.8f * (float) picture.width, 0.75f * (float) picture.height));
            // As the plane's click tool hands them over: a value of 1 hides, 0 shows.
            cubist->takePointList(hidden, 1);
            cubist->takePointList(shown, 0);
        }
        else if (auto* chalk = dynamic_cast<SlatewiseEffect*>(&style))
        {
            chalk->addBubbleItem();
            chalk->addFunStuffItem(0);
        }
        else if (auto* comic = dynamic_cast<Comic*>(&style))
        {
            comic->addBubbleItem(0);
            comic->addFunItem(0);
        }
        else if (auto* stylized = dynamic_cast<StylizedWatercolor*>(&style))
            stylized->maskApplied(markAndOutline(picture));
        else
            return false;
        return true;
    }
}
