/*
 * Checks the edges of the small containers, string helpers and lock that other code builds on:
 * growth and zeroing, cutting text to a field, indexes out of range, ownership on delete, and
 * locking from one or two threads. Each test builds its own objects, but steps within a test often
 * continue from the state the previous step left.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "KitHeapBuf.h"
#include "KitMutex.h"
#include "KitPtrList.h"
#include "KitString.h"
#include "KitText.h"
#include "KitTypedBuf.h"

TEST(KitHeapBuf, GrowsInWholeStepsAndZeroesAddedBytes) {
  struct Case {
    int size;
    int capacity;
  };
  // The rows run in order on one buffer. Capacity rounds up to steps of 4096, so 4097 takes two
  // steps and 12000 three; the drop to 256 keeps 8192, as a small shrink does not give memory
  // back.
  const Case cases[] = {{0, 0}, {1, 4096}, {4096, 4096}, {4097, 8192}, {256, 8192}, {12000, 12288}};
  KitHeapBuf buf;
  for (const Case& c : cases) {
    buf.Resize(c.size);
    EXPECT_EQ(buf.GetSize(), c.size);
    EXPECT_EQ(buf.GetCapacity(), c.capacity) << "after a resize to " << c.size;
  }
  // Shrinking and growing again brings back zeros, not the old bytes.
  std::memset(buf.Get(), 0xAB, static_cast<size_t>(buf.GetSize()));
  buf.Resize(10);
  buf.Resize(20);
  for (int i = 10; i < 20; ++i) EXPECT_EQ(buf.Get()[i], 0) << i;
  EXPECT_EQ(buf.Get()[9], 0xAB);
}

TEST(KitCopyBounded, CutsToTheFieldAndTerminates) {
  struct Case {
    const char* src;
    size_t room;
    const char* expected;
  };
  // The room includes the terminator: "hello" needs 6, and with 5 only "hell" is kept. A null
  // source gives an empty string.
  const Case cases[] = {
      {"hello", 32, "hello"}, {"hello", 6, "hello"}, {"hello", 5, "hell"},
      {"hello", 1, ""},       {nullptr, 8, ""},      {"", 8, ""},
  };
  for (const Case& c : cases) {
    char field[40];
    std::memset(field, 'x', sizeof(field));
    KitCopyBounded(field, c.room, c.src);
    EXPECT_STREQ(field, c.expected);
    // Nothing is written past the room given.
    EXPECT_EQ(field[c.room], 'x');
  }
  char array[4];
  KitCopyBounded(array, "abcdef");
  EXPECT_STREQ(array, "abc");
}

TEST(KitString, SetAppendCutAndDelete) {
  KitString s("[Mar 15 2017");
  s.SetLength(7);
  EXPECT_STREQ(s.Get(), "[Mar 15");
  s.DeleteSub(4, 1);
  EXPECT_STREQ(s.Get(), "[Mar15");
  s.Append(" x");
  s.Append('!');
  EXPECT_STREQ(s.Get(), "[Mar15 x!");
  s.SetLength(100);  // longer than the text: unchanged
  EXPECT_EQ(s.GetLength(), 9);
  s.DeleteSub(50, 2);  // outside the text: unchanged
  EXPECT_EQ(s.GetLength(), 9);
  s.Set(nullptr);
  EXPECT_TRUE(s.IsEmpty());
}

TEST(KitPtrList, InsertDeleteAndOutOfRangeAccess) {
  KitPtrList<int> list;
  int a = 1, b = 2, c = 3;
  list.Add(&a);
  list.Add(&c);
  list.Insert(1, &b);
  list.Insert(10, &a);  // past the end: appended
  ASSERT_EQ(list.GetSize(), 4);
  EXPECT_EQ(*list.Get(0), 1);
  EXPECT_EQ(*list.Get(1), 2);
  EXPECT_EQ(*list.Get(2), 3);
  EXPECT_EQ(list.Get(4), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
  EXPECT_EQ(list.Find(&c), 2);
  // Without the second argument only the entry goes; the pointed-to int is a local variable here
  // and must not be freed.
  list.Delete(3);
  list.Delete(7);  // outside: nothing
  EXPECT_EQ(list.GetSize(), 3);

  KitPtrList<int> owning;
  owning.Add(new int(5));
  owning.Add(new int(6));
  // With true the object is deleted too, so such a list may hold only objects made with new. The 6
  // moves down to index 0.
  owning.Delete(0, true);
  EXPECT_EQ(*owning.Get(0), 6);
  owning.Empty(true);
  EXPECT_EQ(owning.GetSize(), 0);
}

TEST(KitTypedBuf, KeepsContentsAndZeroesNewElements) {
  KitTypedBuf<double> buf;
  EXPECT_EQ(buf.Get(), nullptr);
  double* p = buf.Resize(4);
  for (int i = 0; i < 4; ++i) p[i] = i + 1;
  // Resizing may move the storage, so the returned pointer has to replace the old one.
  p = buf.Resize(8);
  EXPECT_EQ(p[3], 4.0);
  EXPECT_EQ(p[7], 0.0);
  EXPECT_EQ(buf.Resize(0), nullptr);
  EXPECT_EQ(buf.Resize(-3), nullptr);
}

TEST(KitMutex, IsRecursiveAndExcludesOtherThreads) {
  KitMutex m;
  int shared = 0;
  {
    KitMutexLock outer(m);
    KitMutexLock inner(m);  // the same thread takes it again
    shared = 1;
  }
  std::thread t([&] {
    KitMutexLock lock(m);
    shared = 2;
  });
  // The join returns only if both nested locks were undone at the end of the block; one left held
  // would hang the test rather than fail it.
  t.join();
  EXPECT_EQ(shared, 2);

  KitMutexLock held(m);
  held.Release();
  held.Release();  // a second release does nothing
  // The lock object is still in scope, so this thread can get the mutex only through the early
  // Release.
  std::thread u([&] { KitMutexLock lock(m); });
  u.join();
}
