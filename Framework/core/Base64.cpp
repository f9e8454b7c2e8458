/*
 * Turns preset bytes into text and back, six bits per character. Decoding shifts sextets through a
 * small bit buffer, while encoding takes three bytes at a time and appends to the caller's string.
 */
#include "Base64.h"

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

int Base64Decode(const char* text, uint8_t* out, int maxBytes) {
  int written = 0;
  unsigned bits = 0;
  int pending = 0;
  for (const char* p = text; p && *p && written < maxBytes; ++p) {
    const int s = SextetOf(*p);
    if (s < 0) break;
    // At most 12 bits are ever pending, so 16 suffice. "TQ==" gives 19 and 16, hence 1232; shifted
    // right by 4 that is 77, and '=' then ends the loop with the 4 spare bits dropped.
    bits = ((bits << 6) | static_cast<unsigned>(s)) & 0xFFFFu;
    pending += 6;
    if (pending >= 8) {
      pending -= 8;
      out[written++] = static_cast<uint8_t>((bits >> pending) & 0xFF);
    }
  }
  return written;
}

void Base64Encode(const uint8_t* data, int size, KitString* pOut) {
  for (int i = 0; i < size; i += 3) {
    const unsigned b0 = data[i];
    const unsigned b1 = i + 1 < size ? data[i + 1] : 0;
    const unsigned b2 = i + 2 < size ? data[i + 2] : 0;
    const unsigned triple = (b0 << 16) | (b1 << 8) | b2;
    pOut->Append(kAlphabet[(triple >> 18) & 63]);
    pOut->Append(kAlphabet[(triple >> 12) & 63]);
    pOut->Append(i + 1 < size ? kAlphabet[(triple >> 6) & 63] : '=');
    pOut->Append(i + 2 < size ? kAlphabet[triple & 63] : '=');
  }
}
