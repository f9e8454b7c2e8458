#pragma once
// Flushes denormal floats and doubles to zero (FTZ and DAZ) for the lifetime
// of the object, restoring the previous mode afterwards. Decaying tails and
// glides would otherwise run into denormals, which cost a hundred times more
// per operation on x86.
#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
#include <xmmintrin.h>

class ScopedFlushDenormals {
 public:
  ScopedFlushDenormals() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero); }
  ~ScopedFlushDenormals() { _mm_setcsr(saved_); }
  ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
  ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

 private:
  static constexpr unsigned kFlushToZero = 0x8000;
  static constexpr unsigned kDenormalsAreZero = 0x0040;
  unsigned saved_;
};
#else
class ScopedFlushDenormals {
 public:
  ScopedFlushDenormals() {}
};
#endif
