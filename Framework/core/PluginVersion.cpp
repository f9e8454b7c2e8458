/*
 * Converts version words to parts, decimal and text, and back from decimal. GetVersionParts does
 * the unpacking for the other two readers.
 */
#include "PluginVersion.h"

#include <cstdio>

int GetVersionParts(int version, int* pMajor, int* pMinor, int* pPatch) {
  // Unsigned, so a set top bit is not smeared by the shift.
  const unsigned v = static_cast<unsigned>(version);
  const int major = static_cast<int>((v >> 16) & 0xFFFFu);
  if (pMajor) *pMajor = major;
  if (pMinor) *pMinor = static_cast<int>((v >> 8) & 0xFFu);
  if (pPatch) *pPatch = static_cast<int>(v & 0xFFu);
  return major;
}

int GetDecimalVersion(int version) {
  int major, minor, patch;
  GetVersionParts(version, &major, &minor, &patch);
  // Reversible only while minor and patch stay below 100.
  return major * 10000 + minor * 100 + patch;
}

void GetVersionStr(int version, char* str) {
  int major, minor, patch;
  GetVersionParts(version, &major, &minor, &patch);
  std::snprintf(str, 32, "v%d.%d.%d", major, minor, patch);
}

int VersionWordFromDecimal(int d) {
  const unsigned major = static_cast<unsigned>(d / 10000);
  const unsigned minor = static_cast<unsigned>((d % 10000) / 100);
  // Remainders stay under 100, so each fits its byte: 10203 gives 1, 2, 3.
  const unsigned patch = static_cast<unsigned>(d % 100);
  return static_cast<int>(major * 65536u + minor * 256u + patch);
}
