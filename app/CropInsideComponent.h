#pragma once
// The crop panel's picture view: the panel's image fitted once into the view with the crop
// rectangle over it, dragged by its corners or as a whole, free or held to a ratio.
#include "CropViewBase.h"

class CropController;

class CropInsideComponent : public CropViewBase
{
public:
    // Mode 0 is free ("Custom"), 1 square ("Square"); 2 to 6 are fixed ratios no segment offers.
    enum AspectMode
    {
        aspectFree = 0,
        aspectSquare = 1
    };

    CropInsideComponent();

    // Fractions 0..1 of the picture; the whole picture is (0, 0, 1, 1).
    virtual void setNormalisedRect(const SxRectF& normalised);
    virtual SxRectF getNormalisedRect() const;
    // A fixed mode starts from a centred rectangle of its ratio, 0.8 of the limiting side.
    virtual void setAspectMode(int mode);
    virtual int getAspectMode() const;
    // Width ÷ height of the mode.
    virtual float getAspectRatio() const;
    PathPoint constrainToAspect(PathPoint size) override;
    virtual PathPoint normalisedHeightForWidth(PathPoint normalisedSize) const;

    // Fits the owner's picture into the view; only the first call with a picture does anything.
    void layoutImage();

    CropController* owner = nullptr;

private:
    int aspectMode = aspectFree;
};
