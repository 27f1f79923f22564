// Fuzz target of the typewriter's input handling: any bytes from the device,
// with any commands waiting, are taken or dropped without harm.
#include "framework/zqwxVelloc.h"

#include <cstdint>
#include <cstdlib>

namespace {

class StillClock : public zqwxVellocClock {
 public:
  int64_t NowMs() override { return 1000; }
  void Sleep(int) override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  static zqwxFTDI none;  // no device: nothing is sent, the queue only fills and empties
  static StillClock clock;
  zqwxVelloc velloc(nullptr, nullptr, 67348135, "", &none, &clock);
  const uint8_t plan = data[0];
  size_t queued = 0;
  if (plan & 1) velloc.WriteCommand(zqwxVellocCommand(VELLOC_FWVER, 2)), queued += 1;
  if (plan & 2) velloc.FormFeed(), queued += 2;
  if (plan & 4) velloc.Emboss(reinterpret_cast<const char *>(data), static_cast<int>(size)), queued += 2;
  if (plan & 8) velloc.EmulateKeypress(static_cast<uint16_t>(plan << 8 | plan)), queued += 3;
  velloc.statusRetryMask = (plan & 16) ? 0xFFFF : 0x0000;
  for (size_t i = 1; i < size; ++i) {
    velloc.ProcessInput(data[i]);
    if (velloc.Queue().Count() > queued) std::abort();
  }
  return 0;
}
