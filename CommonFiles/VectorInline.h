#pragma once
// Forced inlining for the code written over vector lanes (the sum kernels,
// the phase lanes, the block forms of the engine's own functions): no vector
// value crosses a call, so none is ever passed on the stack, where GCC cannot
// align 32-byte vectors on Win64.
#if defined(__GNUC__)
#define QD_VECTOR_INLINE inline __attribute__((always_inline))
#define QD_VECTOR_LAMBDA __attribute__((always_inline))
#else
#define QD_VECTOR_INLINE inline
#define QD_VECTOR_LAMBDA
#endif
