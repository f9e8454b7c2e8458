/*
 * Keeps rasters by id and fonts by style in plain lists that are searched from the front. Find,
 * Add, Remove and Count each take the cache's own lock, while the destructors take none. A lookup
 * and the insertion after a miss are separate locked steps, so two threads can both miss and both
 * add; the duplicate stays in the list and Find returns whichever match comes first.
 */
#include "GraphicsCaches.h"

#include <cstring>

BitmapStorage s_bitmapCache;
FontStorage s_fontCache;

BitmapStorage::~BitmapStorage() {
  for (int i = 0; i < mBitmaps.GetSize(); ++i) {
    BitmapKey* key = mBitmaps.Get(i);
    delete key->bitmap;
    delete key;
  }
  mBitmaps.Empty(false);
}

RasterBitmap* BitmapStorage::Find(int id) {
  KitMutexLock lock(mCacheLock);
  for (int i = 0; i < mBitmaps.GetSize(); ++i) {
    BitmapKey* key = mBitmaps.Get(i);
    if (key->id == id) return key->bitmap;
  }
  return nullptr;
}

void BitmapStorage::Add(RasterBitmap* bitmap, int id) {
  if (!bitmap) return;
  KitMutexLock lock(mCacheLock);
  mBitmaps.Add(new BitmapKey{id, bitmap});
}

void BitmapStorage::Remove(RasterBitmap* bitmap) {
  if (!bitmap) return;
  KitMutexLock lock(mCacheLock);
  for (int i = 0; i < mBitmaps.GetSize(); ++i) {
    BitmapKey* key = mBitmaps.Get(i);
    if (key->bitmap == bitmap) {
      // The entry leaves the list before its raster is deleted, all under one lock, so a later
      // Find cannot return the freed raster. A pointer that Find gave out earlier is dangling
      // after this.
      mBitmaps.Delete(i, false);
      delete key->bitmap;
      delete key;
      return;
    }
  }
}

int BitmapStorage::Count() {
  KitMutexLock lock(mCacheLock);
  return mBitmaps.GetSize();
}

FontStorage::~FontStorage() {
  for (int i = 0; i < mFonts.GetSize(); ++i) {
    FontKey* key = mFonts.Get(i);
    delete key->font;
    delete key;
  }
  mFonts.Empty(false);
}

RasterFont* FontStorage::Find(const IText* text) {
  KitMutexLock lock(mCacheLock);
  for (int i = 0; i < mFonts.GetSize(); ++i) {
    FontKey* key = mFonts.Get(i);
    if (key->size == text->mSize && key->orientation == text->mOrientation && key->style == text->mStyle &&
        std::strcmp(key->face, text->mFont) == 0)
      return key->font;
  }
  return nullptr;
}

void FontStorage::Add(RasterFont* font, const IText* text) {
  if (!font) return;
  // The key is built before the lock is taken, so other threads wait only for the insertion
  // itself.
  FontKey* key = new FontKey{text->mSize, text->mOrientation, text->mStyle, {0}, font};
  std::strncpy(key->face, text->mFont, sizeof(key->face) - 1);
  key->face[sizeof(key->face) - 1] = '\0';
  KitMutexLock lock(mCacheLock);
  mFonts.Add(key);
}

int FontStorage::Count() {
  KitMutexLock lock(mCacheLock);
  return mFonts.GetSize();
}
