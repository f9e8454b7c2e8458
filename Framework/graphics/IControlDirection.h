#pragma once
// Orientation of sliders, faders, knobs and radio buttons.

enum EDirection { kVertical = 0, kHorizontal = 1 };
