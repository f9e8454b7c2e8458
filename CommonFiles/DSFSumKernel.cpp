/*
 * Evaluates the oscillator's sums, either as a batch whose entries each carry their own
 * frequencies, count and form, or as a run that shares them, through function pointers matched to
 * the processor. A static initialiser calls choose(), which stores the kernel and both pointers;
 * an evaluation that finds its pointer still null calls choose() itself. The scalar code here
 * forms P, the sum of z^k, and T, the sum of a^(2k), for k from 0 to n, with z = a e^(i beta). The
 * functions ending in With ignore the stored choice and take the kernel per call.
 */
#include "DSFSumKernel.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "FastMath.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;

// z^m for a complex z by repeated squaring: log2(m) steps, each losing about
// one unit in the last place.
void complexPower(double zr, double zi, int64_t m, double* rr, double* ri) {
  // Throughout the loop p * z^m stays equal to the wanted power. For m = 13 (binary 1101) p takes
  // in z, z^4 and z^8; m = 0 leaves 1.
  double pr = 1.0, pi = 0.0;
  while (m > 0) {
    if (m & 1) {
      const double t = pr * zr - pi * zi;
      pi = pr * zi + pi * zr;
      pr = t;
    }
    // Held in t because the next line still needs the old zr.
    const double t = zr * zr - zi * zi;
    zi = 2.0 * zr * zi;
    zr = t;
    m >>= 1;
  }
  *rr = pr;
  *ri = pi;
}

using KernelFn = void (*)(const DSFSumInputs&, int, float*);
using RunKernelFn = void (*)(const DSFSumRunInputs&, int, float*);

void evaluatePortable(const DSFSumInputs& in, int count, float* out) {
  for (int i = 0; i < count; ++i) out[i] = dsfSumPortable(in, i);
}

void evaluateRunPortable(const DSFSumRunInputs& run, int count, float* out) {
  for (int i = 0; i < count; ++i) out[i] = dsfSumPortableRun(run, i);
}

bool processorHasAVX2() {
#if (defined(__x86_64__) || defined(_M_X64)) && defined(__GNUC__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
  return false;
#endif
}

DSFSumKernel bestKernel() {
#if defined(__x86_64__) || defined(_M_X64)
  // Only "portable" and "sse2" force a kernel; any other value, "avx2" included, leaves the choice
  // to detection.
  const char* wanted = std::getenv("QD_DSF_SUM_KERNEL");
  if (wanted && std::strcmp(wanted, "portable") == 0) return DSFSumKernel::kPortable;
  if (wanted && std::strcmp(wanted, "sse2") == 0) return DSFSumKernel::kSSE2;
  return processorHasAVX2() ? DSFSumKernel::kAVX2 : DSFSumKernel::kSSE2;
#else
  return DSFSumKernel::kPortable;
#endif
}

// A kernel's two entry points, for batches and for runs.
struct KernelFns {
  KernelFn sums;
  RunKernelFn runs;
};

KernelFns kernelFor(DSFSumKernel k) {
  switch (k) {
#if defined(__x86_64__) || defined(_M_X64)
    case DSFSumKernel::kSSE2: return {&evaluateDSFSumsSSE2, &evaluateDSFSumRunSSE2};
    case DSFSumKernel::kAVX2: return {&evaluateDSFSumsAVX2, &evaluateDSFSumRunAVX2};
#endif
    default: return {&evaluatePortable, &evaluateRunPortable};
  }
}

// Chosen while the library loads (below), so the audio thread only reads it.
std::atomic<DSFSumKernel> gChosen{DSFSumKernel::kPortable};
// Null means not chosen yet. The null is set at compile time, so a caller in another file's static
// initialiser sees it too.
std::atomic<KernelFn> gKernel{nullptr};
std::atomic<RunKernelFn> gRunKernel{nullptr};

KernelFn choose() {
  const DSFSumKernel k = bestKernel();
  gChosen.store(k, std::memory_order_relaxed);
  const KernelFns fns = kernelFor(k);
  gRunKernel.store(fns.runs, std::memory_order_relaxed);
  gKernel.store(fns.sums, std::memory_order_relaxed);
  return fns.sums;
}

// Exists so that its initialiser runs choose(); the value itself is not read.
[[maybe_unused]] const KernelFn gChosenAtLoad = choose();
}  // namespace

float dsfSumPortable(const DSFSumInputs& in, int i) {
  const float amp = in.amp[i];
  if (amp == 0.0f) return 0.0f;
  // Phases are times, not angles: 0.001 at frequency 250 gives 0.25 of a turn, pi/2.
  const float theta = static_cast<float>(static_cast<double>(in.carrierPhase[i]) *
                                         (static_cast<double>(in.carrierFreq[i]) * kTwoPi));
  float beta = static_cast<float>(static_cast<double>(in.modPhase[i]) * (static_cast<double>(in.modFreq[i]) * kTwoPi));
  // Turns each sin(theta + k beta) into sin(theta - k beta), so one formula serves both sides.
  if (in.form[i] == kDSFSumBelow) beta = -beta;
  const bool twoSided = in.form[i] == kDSFSumTwoSided;
  const double a = in.a[i];
  const int32_t n = in.n[i] > 0 ? in.n[i] : 0;
  double sinT, cosT, sinB, cosB;
  fast_math::sinCos(theta, &sinT, &cosT);
  fast_math::sinCos(beta, &sinB, &cosB);
  const double zr = a * cosB, zi = a * sinB, a2 = a * a;
  double pr = 1.0, pi = 0.0, t = 1.0;
  if (n <= kDSFSumMaxHornerPartials) {
    // Horner's scheme: each pass makes P into zP + 1. With a = 0.5 and n = 2, T goes 1, 1.25,
    // 1.3125. With n = 0 both stay 1, which leaves the plain carrier.
    for (int32_t j = 0; j < n; ++j) {
      const double nextR = zr * pr - zi * pi + 1.0;
      pi = zr * pi + zi * pr;
      pr = nextR;
      t = a2 * t + 1.0;
    }
  } else {
    // Closed forms of the two geometric sums: P = (1 - z^(N+1)) / (1 - z),
    // T = (1 - a^(2N+2)) / (1 - a^2). Where a is 1 they degenerate to
    // counts; the oscillator keeps a away from 1 itself.
    double wr, wi;
    // Widened before adding 1, so the largest 32-bit count does not overflow.
    complexPower(zr, zi, static_cast<int64_t>(n) + 1, &wr, &wi);
    const double nr = 1.0 - wr, ni = -wi;
    const double dr = 1.0 - zr, di = -zi;
    const double d = dr * dr + di * di;
    // Complex division by way of the conjugate; d is |1 - z|^2, and at z = 1 each of the n + 1
    // terms is 1.
    if (d > 0.0) {
      pr = (nr * dr + ni * di) / d;
      pi = (ni * dr - nr * di) / d;
    } else {
      pr = static_cast<double>(n) + 1.0;
      pi = 0.0;
    }
    double a2n, unused;
    complexPower(a2, 0.0, static_cast<int64_t>(n) + 1, &a2n, &unused);
    t = a2 != 1.0 ? (1.0 - a2n) / (1.0 - a2) : static_cast<double>(n) + 1.0;
  }
  // One-sided, this is the imaginary part of e^(i theta) P. Two-sided, each pair adds up to 2
  // sin(theta) cos(k beta), and the -1 keeps the carrier from counting twice.
  const double y = twoSided ? sinT * (2.0 * pr - 1.0) : sinT * pr + cosT * pi;
  const double weights = twoSided ? 2.0 * t - 1.0 : t;
  return static_cast<float>(static_cast<double>(amp) * y / std::sqrt(weights));
}

float dsfSumPortableRun(const DSFSumRunInputs& run, int i) {
  // With held levels only element 0 need be written, so index i must not be used.
  const int level = run.levelsHold ? 0 : i;
  const DSFSumInputs one{run.carrierPhase + i, run.modPhase + i, &run.carrierFreq, &run.modFreq,
                         run.a + level,        &run.n,           run.amp + level,   &run.form};
  return dsfSumPortable(one, 0);
}

void evaluateDSFSums(const DSFSumInputs& in, int count, float* out) {
  KernelFn fn = gKernel.load(std::memory_order_relaxed);
  if (!fn) fn = choose();  // only before the library's own start-up ran
  fn(in, count, out);
}

void evaluateDSFSumRun(const DSFSumRunInputs& run, int count, float* out) {
  RunKernelFn fn = gRunKernel.load(std::memory_order_relaxed);
  if (!fn) {
    choose();  // as evaluateDSFSums
    // Loaded again because choose() returns the batch pointer, not the run one.
    fn = gRunKernel.load(std::memory_order_relaxed);
  }
  fn(run, count, out);
}

DSFSumKernel chosenDSFSumKernel() {
  if (!gKernel.load(std::memory_order_relaxed)) choose();
  return gChosen.load(std::memory_order_relaxed);
}

const char* dsfSumKernelName(DSFSumKernel k) {
  switch (k) {
    case DSFSumKernel::kSSE2: return "sse2";
    case DSFSumKernel::kAVX2: return "avx2";
    default: return "portable";
  }
}

bool dsfSumKernelAvailable(DSFSumKernel k) {
#if defined(__x86_64__) || defined(_M_X64)
  if (k == DSFSumKernel::kAVX2) return processorHasAVX2();
  // SSE2 belongs to every x86-64 processor, so it needs no test.
  return true;
#else
  return k == DSFSumKernel::kPortable;
#endif
}

void evaluateDSFSumsWith(DSFSumKernel k, const DSFSumInputs& in, int count, float* out) {
  kernelFor(dsfSumKernelAvailable(k) ? k : DSFSumKernel::kPortable).sums(in, count, out);
}

void evaluateDSFSumRunWith(DSFSumKernel k, const DSFSumRunInputs& run, int count, float* out) {
  kernelFor(dsfSumKernelAvailable(k) ? k : DSFSumKernel::kPortable).runs(run, count, out);
}

void dsfSumSinCosWith(DSFSumKernel k, const double* x, int count, double* s, double* c) {
#if defined(__x86_64__) || defined(_M_X64)
  if (k == DSFSumKernel::kAVX2 && dsfSumKernelAvailable(k)) return dsfSumSinCosAVX2(x, count, s, c);
  if (k == DSFSumKernel::kSSE2) return dsfSumSinCosSSE2(x, count, s, c);
#endif
  for (int i = 0; i < count; ++i) fast_math::sinCos(x[i], &s[i], &c[i]);
}
