/*
 * Checks creation through the library's entry points: the report on a new instance, the second
 * entry point, separate state per instance, and recovery when creation runs out of memory.
 */
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "HostFixture.h"
#include "InfoReport.h"
#include "PluginLibrary.h"

namespace {
// Read in binary, so line endings count in the comparison. A file that cannot be opened gives an
// empty string, which the test rejects first.
std::string Golden() {
  std::ifstream in(HostNativePath(QD_INFO_GOLDEN), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

TEST(Entry, InfoReportMatchesTheGoldenFile) {
  LoadedSynth s;
  const std::string report = InfoReport(s.d);
  const std::string golden = Golden();
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(report, golden);
}

TEST(Entry, MainTakesThePointerSizedCallbackAndBehavesAlike) {
  LoadedSynth viaMain(44100.0, 512, true, EffectDriver::Entry::kMain);
  LoadedSynth viaEntry;
  ASSERT_NE(viaMain.e, nullptr);
  // The callback's full 64-bit address reached the instance: it calls back.
  EXPECT_GE(viaMain.d.Host().mProductStringCount, 1);
  EXPECT_EQ(InfoReport(viaMain.d), InfoReport(viaEntry.d));
}

TEST(Entry, EachCallCreatesItsOwnInstance) {
  LoadedSynth a, b;
  ASSERT_NE(a.e, b.e);
  a.e->setParameter(a.e, kGain, 1.0f);
  EXPECT_EQ(b.e->getParameter(b.e, kGain), 0.5f);
}

TEST(Entry, OutOfMemoryDuringCreationReturnsNullAndReleasesTheLock) {
  PluginLibrary lib;
  ASSERT_TRUE(lib.Open(QD_FAILING_PLUGIN)) << lib.Error();
  void* entry = lib.Symbol("VSTPluginMain");
  ASSERT_NE(entry, nullptr);
  TestHost host;
  EXPECT_EQ(host.Create(entry, false), nullptr);  // the first instance runs out of memory
  // Another thread can create an instance: the creation lock was released.
  AEffect* effect = nullptr;
  // Created on a second thread because a lock still held by this one might let its own thread in
  // again. If it were not released, join would hang.
  std::thread other([&] { effect = host.Create(entry, false); });
  other.join();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->numParams, 6);
  // No fixture owns this instance, so the test closes it itself.
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}
