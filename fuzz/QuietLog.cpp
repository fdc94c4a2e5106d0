// The start of the targets whose code under test logs every refusal: the log stays off the
// console, so that a run prints libFuzzer's lines only.
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsole(false);
  return 0;
}
