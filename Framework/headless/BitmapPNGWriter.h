#pragma once
// Writes a raster bitmap to a PNG file (8-bit RGBA), so an editor drawn
// off-screen can be looked at.

class RasterBitmap;

// False when there is no bitmap, it is empty, or the file cannot be written.
bool WriteBitmapPNG(const RasterBitmap* bitmap, const char* path);
