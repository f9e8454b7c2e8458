#pragma once
// Which frame (counted from 1) of an N-frame image a normalized value
// shows: the nearest one, a value halfway between two picking the upper.

inline int FrameForValue(int frames, double value) {
  if (frames < 2) return 1;
  const double k = static_cast<double>(frames - 1) * value + 0.5;
  // Compared before converting: a value far outside 0..1 (or not a number)
  // must not reach the integer conversion.
  if (!(k >= 1.0)) return 1;
  if (k >= frames) return frames;
  return static_cast<int>(k) + 1;
}
