#pragma once
// Base64 (RFC 4648 alphabet) for preset blobs.
#include <cstdint>

#include "KitString.h"

// Decodes text into out, writing at most maxBytes bytes, stopping at the
// first character outside the alphabet. Returns the number of bytes written.
int Base64Decode(const char* text, uint8_t* out, int maxBytes);
// Appends the encoding of the bytes, with '=' fill, to pOut.
void Base64Encode(const uint8_t* data, int size, KitString* pOut);
