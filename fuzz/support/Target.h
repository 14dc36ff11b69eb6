#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/Input.h"

// What each fuzz target defines: the fuzzer's entry, and the seeds that the engine's own writers make for it.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

std::vector<fuzzing::Bytes> FuzzSeeds();
