#pragma once
// Orientation of the controls that move along one axis: faders, knobs,
// radio buttons and the sliders built on them. Faders and knobs take every
// value other than kVertical as horizontal; the radio buttons lay out in a
// row only for kHorizontal itself.

enum EDirection { kVertical = 0, kHorizontal = 1 };
