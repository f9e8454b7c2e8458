#pragma once
// Reading a number the user typed. The text is read as the C locale reads
// it, whatever locale the host process runs in, so "0.5" means one half
// everywhere.

// The leading decimal number of text (leading blanks skipped). False when
// the text holds no number or the number is not finite; value is then left
// alone.
bool ParseTypedNumber(const char* text, double* value);
