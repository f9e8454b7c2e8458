#pragma once
// The part of a control's state that two threads touch: the host's thread
// writes a new value, and marks the control for redrawing, when it sets a
// parameter, loads a preset or restores state (SetValueFromPlug), while the
// editor's thread reads the value, draws and clears the flags (IsDirty, Draw,
// SetClean). Each access here is one atomic operation, so neither thread
// ever reads a torn value, and the two redraw flags change together.
#include <atomic>

// A number read and written whole. A compound assignment is a load and a
// store, not one step; only the editor's own handlers use them, and a host
// value landing between the two is simply overwritten by the user's edit.
template <class T>
class AtomicNumber {
 public:
  explicit AtomicNumber(T value = T()) : mValue(value) {}
  AtomicNumber(const AtomicNumber& other) : mValue(static_cast<T>(other)) {}
  AtomicNumber& operator=(const AtomicNumber& other) { return *this = static_cast<T>(other); }
  AtomicNumber& operator=(T value) {
    mValue.store(value);
    return *this;
  }
  AtomicNumber& operator+=(T delta) { return *this = static_cast<T>(*this) + delta; }
  AtomicNumber& operator-=(T delta) { return *this = static_cast<T>(*this) - delta; }
  operator T() const { return mValue.load(); }

 private:
  std::atomic<T> mValue;
};

// The dirty flag (draw in the next pass) and the redraw request (stay dirty
// for one more pass) in one word. A change from the host's thread raises
// both at once, and the pass's clean-up moves the request into the dirty
// flag in one step, so a change that lands while a pass ends is drawn by a
// later pass instead of being cleared unseen.
class RedrawFlags {
 public:
  bool Dirty() const { return (mBits.load() & kDirty) != 0; }
  bool RedrawRequested() const { return (mBits.load() & kRedraw) != 0; }
  void MarkDirty() { mBits.fetch_or(kDirty); }
  void RequestRedraw() { mBits.fetch_or(kRedraw); }
  void MarkDirtyAndRequestRedraw() { mBits.fetch_or(kDirty | kRedraw); }
  // After a draw pass: dirty := the redraw request, and the request cleared.
  void Clean() {
    unsigned old = mBits.load();
    while (!mBits.compare_exchange_weak(old, (old & kRedraw) ? kDirty : 0u)) {
    }
  }

 private:
  static constexpr unsigned kDirty = 1u, kRedraw = 2u;
  std::atomic<unsigned> mBits{kDirty};  // a new control is dirty
};
