#pragma once
// An entry for a coverage-guided fuzzer (libFuzzer's LLVMFuzzerTestOneInput can call it as is):
// the bytes are what a client sent on one connection; the request framing checks must neither
// crash nor contradict themselves on any of them. Aborts on a contradiction; returns 0.
#include <cstddef>
#include <cstdint>

int vxFuzzServiceRequest(const uint8_t *data, size_t size);
