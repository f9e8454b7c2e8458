// A plug-in library whose first instance runs out of memory half-way
// through construction; later instances are made normally.
#include <atomic>
#include <new>

#include "TestSynth.h"
#include "VSTEntry.h"

namespace {
std::atomic<int> sCreated{0};

class FailingSynth : public TestSynth {
 public:
  explicit FailingSynth(IPluginInstanceInfo info) : TestSynth(info) {
    if (sCreated++ == 0) throw std::bad_alloc();
  }
};
}  // namespace

IPluginVST* MakePlug(IPluginInstanceInfo instanceInfo) { return new FailingSynth(instanceInfo); }
