// Every entry of the record holds the instance lock for its whole duration
// and releases it on every path: after any request, another thread's process
// call must get through.
#include <thread>

#include "HostFixture.h"

TEST(InstanceLock, ReleasedAfterEveryOpcode) {
  LoadedSynth s;
  for (VstInt32 op = -3; op <= 80; ++op) {
    if (op == effClose) continue;
    for (VstInt32 index : {0, -1, 1000}) {
      s.Dispatch(op, index, 0, nullptr, 0.0f);
      std::thread audio([&s] { s.Block(64); });
      audio.join();
    }
  }
  // Requests with data, whose answers take the longer paths.
  std::vector<uint8_t> chunk = s.d.GetChunk(false);
  s.d.SetChunk(chunk, false);
  std::vector<uint8_t> cut(chunk.begin(), chunk.begin() + 20);
  s.d.SetChunk(cut, false);
  s.d.SendMidi({{0, 0x90, 60, 100}});
  char text[] = "123";
  s.Dispatch(effString2Parameter, kTempo, 0, text);
  std::thread audio([&s] { s.Block(64); });
  audio.join();
}

TEST(InstanceLock, ParameterCallsFromAnotherThread) {
  LoadedSynth s;
  s.e->setParameter(s.e, kGain, 0.3f);
  s.e->getParameter(s.e, kGain);
  s.e->setParameter(s.e, -1, 0.3f);
  s.e->getParameter(s.e, 1000);
  std::thread audio([&s] { s.Block(64); });
  audio.join();
  std::thread gui([&s] { s.Dispatch(effGetProgram); });
  gui.join();
}

TEST(InstanceLock, CloseWhileAnotherInstanceRuns) {
  LoadedSynth a, b;
  std::thread audio([&b] {
    for (int i = 0; i < 50; ++i) b.Block(64);
  });
  a.d.Close();
  audio.join();
  EXPECT_EQ(b.Dispatch(effGetVstVersion), 2400);
}
