/*
 * Parses typed text with a fixed C locale and reports success separately from the number.
 */
#include "ValueEntry.h"

#include <clocale>
#include <cmath>
#include <cstdlib>

#include <locale.h>

namespace {

// One C locale for the process, made on first use and kept.
#if defined(_WIN32)
double StrtodC(const char* text, char** end) {
  static const _locale_t c = _create_locale(LC_ALL, "C");
  return _strtod_l(text, end, c);
}
#else
double StrtodC(const char* text, char** end) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(text, end, c);
}
#endif

}  // namespace

bool ParseTypedNumber(const char* text, double* value) {
  if (!text || !value) return false;
  char* end = nullptr;
  const double v = StrtodC(text, &end);
  // An unmoved end pointer means no number was read. Text after the number is ignored, so "12.5
  // dB" gives 12.5, while "1e999" overflows to infinity and is refused.
  if (end == text || !std::isfinite(v)) return false;
  *value = v;
  return true;
}
