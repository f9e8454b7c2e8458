#pragma once
// Bounded text copies for fixed-size fields: never write past the field,
// always terminate.
#include <cstddef>

// Copies at most room - 1 characters of src into dst and terminates it.
// A null src gives the empty text; room 0 writes nothing. Returns dst.
char* KitCopyBounded(char* dst, size_t room, const char* src);

template <size_t N>
char* KitCopyBounded(char (&dst)[N], const char* src) {
  return KitCopyBounded(dst, N, src);
}
