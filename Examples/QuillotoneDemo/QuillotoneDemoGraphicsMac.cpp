// The instrument's editor in the macOS bundle: a view of the Cocoa layer,
// which finds the logo images (and the plug-in's paths) through the bundle
// identifier. The build defines that identifier once and writes the same
// text into the bundle's Info.plist, so the two cannot drift apart.
#include "IGraphicsMac.h"
#include "QuillotoneDemoGraphics.h"

#if !defined(QD_BUNDLE_IDENTIFIER)
#error "the macOS editor needs the bundle identifier (qd_add_vst_bundle defines it)"
#endif

IGraphics* MakeGraphics(IPluginBase* plug, int w, int h, int fps) {
  auto* graphics = new IGraphicsMac(plug, w, h, fps);
  graphics->mBundleIdentifier.Set(QD_BUNDLE_IDENTIFIER);
  return graphics;
}

IGraphics* MakeInstrumentGraphics(IPluginBase* plug, int w, int h, int fps) {
  return MakeGraphics(plug, w, h, fps);
}
