#pragma once
// The block forms of FastMath.h on AVX2, four double lanes (defined only on
// x86-64; call them only where the processor has AVX2).
namespace fast_math {
void sinEachAVX2(const double* x, int n, double* out);
void sinCosEachAVX2(const double* x, int n, double* s, double* c);
void exp2EachAVX2(const float* x, int n, double* out);
void exp2EachAVX2(const double* x, int n, double* out);
}  // namespace fast_math
