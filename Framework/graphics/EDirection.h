#pragma once
// Orientation of the controls that move along one axis: faders, knobs,
// radio buttons and the sliders built on them. Faders and knobs take every
// value other than kVertical as horizontal; the radio buttons lay out in a
// row only for kHorizontal itself.

// An int underneath, so any value an editor passes is a valid direction.
enum EDirection : int { kVertical = 0, kHorizontal = 1 };
