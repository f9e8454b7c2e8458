/*
 * Accepts an address by its scheme first, then by scanning each character.
 */
#include "WebAddress.h"

#include <cctype>
#include <cstring>
#include <initializer_list>

namespace {

// The prefix must be lower case, as only the text is folded. A shorter text fails at its
// terminator.
bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (std::tolower(static_cast<unsigned char>(*text)) != *prefix) return false;
  return true;
}

}  // namespace

bool IsOpenableWebAddress(const char* url) {
  if (!url) return false;
  const char* rest = nullptr;
  for (const char* scheme : {"http://", "https://", "mailto:"})
    if (StartsWithNoCase(url, scheme)) rest = url + std::strlen(scheme);
  if (!rest || !*rest) return false;
  for (const char* p = url; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // Bytes from 0x80 up pass, because the comparison is unsigned.
    if (c <= ' ' || c == 0x7F || c == '"') return false;
  }
  return true;
}
