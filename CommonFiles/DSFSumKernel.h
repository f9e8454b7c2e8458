#pragma once
// The DSF oscillator's sum of partials for many oscillator-samples at once.
//
// Each entry is one oscillator at one sample: its two phases and effective
// frequencies, the brightness a, the partial count N, the amplitude and the
// form of the sum. The result is
//
//   amp * sum(a^|k| sin(theta + k beta)) / sqrt(sum(a^2|k|))
//
// over k = 0..N (one-sided) or k = -N..N (two-sided), with theta and beta
// formed from the phases exactly as the oscillator always has. The partials
// are summed directly (Horner's rule over the complex ratio a e^(i beta),
// in double precision), not through the closed form: the closed form's
// numerator and denominator cancel as a nears 1, while the direct sum stays
// within a few units of a float's last place for every a and N, and it
// vectorises. The same evaluation serves both deliverables.
//
// Evaluated with SSE2 (the x86-64 baseline) or, where the processor has
// them, AVX2 and FMA; the choice is made once when the library loads.
#include <cstdint>

enum DSFSumForm : int32_t {
  kDSFSumAbove = 0,     // partials above the carrier
  kDSFSumBelow = 1,     // partials below the carrier (beta negated)
  kDSFSumTwoSided = 2,  // partials on both sides
};

// Inputs of `count` entries, one array per field (the kernels read whole
// vectors of each).
struct DSFSumInputs {
  const float* carrierPhase;  // seconds into the carrier's period
  const float* modPhase;      // seconds into the modulator's period
  const float* carrierFreq;   // effective frequencies in Hz
  const float* modFreq;
  const float* a;        // brightness, already limited by the oscillator
  const int32_t* n;      // partials on each side, 0 or more
  const float* amp;      // 0: the entry is 0 whatever the rest
  const int32_t* form;   // DSFSumForm
};

// One oscillator's entries over `count` consecutive frames in which its
// frequencies, partial count and form hold: the phases frame by frame, the
// levels frame by frame or once, the rest once.
struct DSFSumRunInputs {
  const float* carrierPhase;
  const float* modPhase;
  const float* a;
  const float* amp;
  float carrierFreq, modFreq;
  int32_t n;
  int32_t form;
  // a[0] and amp[0] are every entry's (the rest need not be there).
  bool levelsHold = false;
};

enum class DSFSumKernel { kPortable, kSSE2, kAVX2 };

// One sum in plain double arithmetic: the kernels' rule written once, used
// where no vector kernel applies (other processors, very many partials,
// angles too large for the kernels' reduction).
float dsfSumPortable(const DSFSumInputs& in, int i);

// Writes `count` results. Audio thread; allocates nothing.
void evaluateDSFSums(const DSFSumInputs& in, int count, float* out);
// The same for a run: each result as evaluateDSFSums gives it for the same
// entries in a batch of their own. Audio thread; allocates nothing.
void evaluateDSFSumRun(const DSFSumRunInputs& run, int count, float* out);
// Entry i of a run, as dsfSumPortable.
float dsfSumPortableRun(const DSFSumRunInputs& run, int i);

// The kernel chosen at start-up; `QD_DSF_SUM_KERNEL=sse2` (or `portable`) in
// the environment narrows the choice, so the SSE2 path can be measured on a
// processor that has AVX2.
DSFSumKernel chosenDSFSumKernel();
const char* dsfSumKernelName(DSFSumKernel k);
bool dsfSumKernelAvailable(DSFSumKernel k);
// A particular kernel, for tests and benchmarks that compare them; it must
// be available.
void evaluateDSFSumsWith(DSFSumKernel k, const DSFSumInputs& in, int count, float* out);
void evaluateDSFSumRunWith(DSFSumKernel k, const DSFSumRunInputs& run, int count, float* out);

// More partials than this go to the portable closed form: Horner's rule
// costs one step per partial.
inline constexpr int32_t kDSFSumMaxHornerPartials = 64;

// Angles the vector kernels reduce themselves; entries with larger ones go
// to the portable evaluation.
inline constexpr double kDSFSumVectorReach = 1.0e6;

// The vector kernels' sine and cosine of `count` angles below
// kDSFSumVectorReach in magnitude, as the sums use them, for tests that hold
// them to their accuracy. `k` must be an available vector kernel.
void dsfSumSinCosWith(DSFSumKernel k, const double* x, int count, double* s, double* c);

// Entry points of the vector kernels (defined only on x86-64).
void evaluateDSFSumsSSE2(const DSFSumInputs& in, int count, float* out);
void evaluateDSFSumsAVX2(const DSFSumInputs& in, int count, float* out);
void evaluateDSFSumRunSSE2(const DSFSumRunInputs& run, int count, float* out);
void evaluateDSFSumRunAVX2(const DSFSumRunInputs& run, int count, float* out);
void dsfSumSinCosSSE2(const double* x, int count, double* s, double* c);
void dsfSumSinCosAVX2(const double* x, int count, double* s, double* c);

// One entry, as an oscillator hands it over.
struct DSFSumEntry {
  float carrierPhase, modPhase, carrierFreq, modFreq, a;
  int32_t n;
  float amp;
  int32_t form;
};

// `count` consecutive entries of a batch, written field by field by a caller
// that fills many at once; `first` is the index of the first among the
// results.
struct DSFSumRun {
  int first;
  float* carrierPhase;
  float* modPhase;
  float* carrierFreq;
  float* modFreq;
  float* a;
  int32_t* n;
  float* amp;
  int32_t* form;
};

// Room for up to `Capacity` entries, gathered one at a time and then
// evaluated together. Holds no pointers: it may live anywhere.
template <int Capacity>
class DSFSumBatch {
 public:
  // The entry's index among the results.
  int add(const DSFSumEntry& e) {
    const int i = count_++;
    carrierPhase_[i] = e.carrierPhase;
    modPhase_[i] = e.modPhase;
    carrierFreq_[i] = e.carrierFreq;
    modFreq_[i] = e.modFreq;
    a_[i] = e.a;
    n_[i] = e.n;
    amp_[i] = e.amp;
    form_[i] = e.form;
    return i;
  }
  // Room for `count` more entries, to be filled through the run; there must
  // be room (size() + count <= Capacity).
  DSFSumRun appendRun(int count) {
    const int i = count_;
    count_ += count;
    return {i, carrierPhase_ + i, modPhase_ + i, carrierFreq_ + i, modFreq_ + i, a_ + i, n_ + i, amp_ + i, form_ + i};
  }
  // The phases of entry i, for a caller that adds entries before their
  // phases are known.
  void setPhases(int i, float carrierPhase, float modPhase) {
    carrierPhase_[i] = carrierPhase;
    modPhase_[i] = modPhase;
  }
  // The phases of `count` entries from i on.
  void setPhaseRun(int i, const float* carrierPhase, const float* modPhase, int count) {
    for (int k = 0; k < count; ++k) {
      carrierPhase_[i + k] = carrierPhase[k];
      modPhase_[i + k] = modPhase[k];
    }
  }
  // Gives back entries at the end that a run did not fill.
  void truncate(int size) { count_ = size < count_ ? size : count_; }
  void clear() { count_ = 0; }
  int size() const { return count_; }
  bool full() const { return count_ >= Capacity; }
  DSFSumInputs inputs() const { return {carrierPhase_, modPhase_, carrierFreq_, modFreq_, a_, n_, amp_, form_}; }
  void evaluate(float* out) const { evaluateDSFSums(inputs(), count_, out); }

 private:
  int count_ = 0;
  alignas(32) float carrierPhase_[Capacity];
  alignas(32) float modPhase_[Capacity];
  alignas(32) float carrierFreq_[Capacity];
  alignas(32) float modFreq_[Capacity];
  alignas(32) float a_[Capacity];
  alignas(32) int32_t n_[Capacity];
  alignas(32) float amp_[Capacity];
  alignas(32) int32_t form_[Capacity];
};
