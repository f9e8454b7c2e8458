#pragma once
// The editor's colours (A, R, G, B). The editor uses no others.
#include "IGraphicsStructs.h"

namespace quillotone::palette {

// Editor background, cell panels, slider outlines, unselected LFO buttons,
// the oscilloscope's background and the sliders' hover labels.
inline const IColor kBackground(255, 11, 11, 51);

// Slider gradients: start and across colour, then the down colour.
inline const IColor kAmplitudeSlider(255, 246, 132, 25);
inline const IColor kAmplitudeSliderEnd(255, 241, 29, 29);
inline const IColor kTimbreSlider(255, 239, 56, 33);
inline const IColor kTimbreSliderEnd(255, 102, 0, 30);
inline const IColor kModulationSlider(255, 186, 25, 72);
inline const IColor kModulationSliderEnd(255, 94, 12, 94);

// The header's and the LFO rows' gradient (start, across, down); orange is
// also the amplitude group's text, the left trace and the preset and
// randomize buttons, purple the right trace.
inline const IColor kOrange(255, 246, 133, 25);
inline const IColor kRed(255, 232, 30, 39);
inline const IColor kPurple(255, 155, 22, 94);

// Texts of the timbre group (also the resize button) and of the modulation
// group (also the tuning entry).
inline const IColor kTimbreText(255, 236, 64, 34);
inline const IColor kModulationText(255, 232, 33, 141);

}  // namespace quillotone::palette
