/*
 * Cuts text in place; a negative length empties it, while an out-of-range position or non-positive
 * count changes nothing.
 */
#include "KitString.h"

void KitString::SetLength(int n) {
  if (n < 0) n = 0;
  if (static_cast<size_t>(n) < mText.size()) mText.resize(static_cast<size_t>(n));
}

void KitString::DeleteSub(int pos, int count) {
  if (pos < 0 || count <= 0 || static_cast<size_t>(pos) >= mText.size()) return;
  mText.erase(static_cast<size_t>(pos), static_cast<size_t>(count));
}
