/*
 * Gathers the registration calls of the effect families behind one function, so the caller needs
 * no family's header. Each family takes part through a pair of lines, its styles include and its
 * call in registerEffectClasses, and adding one means adding both.
 */
#include "EffectClasses.h"

#include "ondelle/OndelleStyles.h"
#include "zeppik/ZeppikStyles.h"
#include "slatewise/SlatewiseStyles.h"
#include "starkmono/StarkmonoStyles.h"
#include "scuffora/ScufforaStyles.h"
#include "tesserin/TesserinStyles.h"
#include "kirepo/KirepoStyles.h"
#include "farglow/FarglowStyles.h"
#include "stylized_watercolour/StylizedWatercolourStyles.h"
#include "oil/OilStyles.h"
#include "sketch/SketchStyles.h"
#include "comics/ComicsStyles.h"
#include "portrait/PortraitStyles.h"
#include "rain/RainStyles.h"
#include "soft_glow/SoftGlowStyles.h"
#include "hdr/HdrStyles.h"
#include "snow/SnowStyles.h"
#include "vintage/VintageStyles.h"

// Runs the calls one after another on the calling thread and returns nothing to check.
void registerEffectClasses()
{
    registerOndelleClasses();
    registerZeppikClasses();
    registerSlatewiseClasses();
    registerStarkmonoClasses();
    registerScufforaClasses();
    registerTesserinClasses();
    registerKirepoClasses();
    registerFarglowClasses();
    registerStylizedWatercolourClasses();
    registerOilClasses();
    registerSketchClasses();
    registerComicsClasses();
    registerPortraitClasses();
    registerRainClasses();
    registerSoftGlowClasses();
    registerHdrClasses();
    registerSnowClasses();
    registerVintageClasses();
}
