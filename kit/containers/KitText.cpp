/*
 * Truncates to fit: room 4 and "abcdef" copy three characters, then the terminator.
 */
#include "KitText.h"

#include <cstring>

char* KitCopyBounded(char* dst, size_t room, const char* src) {
  if (!dst || room == 0) return dst;
  size_t n = 0;
  if (src) {
    while (n + 1 < room && src[n] != '\0') ++n;
    std::memcpy(dst, src, n);
  }
  dst[n] = '\0';
  return dst;
}
