#pragma once
// A recursive mutex: a thread that holds it may take it again.
#include <mutex>

class KitMutex {
 public:
  void Enter() { mMutex.lock(); }
  void Leave() { mMutex.unlock(); }

 private:
  std::recursive_mutex mMutex;
};

// Holds a KitMutex for its scope. Release() leaves early, for the one case in
// which the lock's owner is deleted while the guard is still in scope.
class KitMutexLock {
 public:
  explicit KitMutexLock(KitMutex& m) : mMutex(&m) { mMutex->Enter(); }
  ~KitMutexLock() { Release(); }
  KitMutexLock(const KitMutexLock&) = delete;
  KitMutexLock& operator=(const KitMutexLock&) = delete;
  void Release() {
    if (mMutex) mMutex->Leave();
    mMutex = nullptr;
  }

 private:
  KitMutex* mMutex;
};
