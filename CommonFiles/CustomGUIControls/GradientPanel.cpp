/*
 * Draws by handing its rectangle and three colours to the shared gradient fill; the colours are
 * copied at construction.
 */
#include "GradientPanel.h"

#include "GradientFill.h"

GradientPanel::GradientPanel(IPluginBase* plug, IRECT rect, const IColor* start, const IColor* across,
                             const IColor* down)
    : IPanelControl(plug, rect, start), mAcrossColor(*across), mDownColor(*down) {}

bool GradientPanel::Draw(IGraphics* g) {
  drawGradientRect(g, mRect, mColor, mAcrossColor, mDownColor);
  return true;
}
