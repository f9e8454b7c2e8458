#pragma once
// The process-wide image and font caches shared by every editor of the
// process. Each has its own recursive lock, held only for the duration of a
// lookup, an insertion or a removal; images are loaded and fonts made
// outside any lock. What goes in stays until the module is unloaded (images
// may leave through Remove).

#include "IGraphicsStructs.h"
#include "KitMutex.h"
#include "KitPtrList.h"

class BitmapStorage {
 public:
  struct BitmapKey {
    int id;
    RasterBitmap* bitmap;
  };

  BitmapStorage() = default;
  ~BitmapStorage();
  BitmapStorage(const BitmapStorage&) = delete;
  BitmapStorage& operator=(const BitmapStorage&) = delete;

  // The raster of the first entry with this id, or null.
  RasterBitmap* Find(int id);
  // Takes ownership of the raster. A null raster is not stored.
  void Add(RasterBitmap* bitmap, int id = -1);
  // Deletes the first entry holding this raster, and the raster; a raster
  // the cache does not hold is left alone.
  void Remove(RasterBitmap* bitmap);
  int Count();

 private:
  KitPtrList<BitmapKey> mBitmaps;
  KitMutex mCacheLock;
};

class FontStorage {
 public:
  struct FontKey {
    int size;
    int orientation;
    int style;
    char face[36];
    RasterFont* font;
  };

  FontStorage() = default;
  ~FontStorage();
  FontStorage(const FontStorage&) = delete;
  FontStorage& operator=(const FontStorage&) = delete;

  // Matches size, orientation, style and the exact face; colour, alignment
  // and quality are not part of the key.
  RasterFont* Find(const IText* text);
  void Add(RasterFont* font, const IText* text);
  int Count();

 private:
  KitPtrList<FontKey> mFonts;
  KitMutex mCacheLock;
};

extern BitmapStorage s_bitmapCache;
extern FontStorage s_fontCache;
