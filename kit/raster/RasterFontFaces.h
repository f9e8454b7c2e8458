#pragma once
// Linux only: the font file used for a requested face and style.
#include <string>

std::string RasterFontFileFor(const char* face, bool bold, bool italic);
