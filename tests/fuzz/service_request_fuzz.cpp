// The reference service's request framing: the bytes a client sends on one connection (request
// line, header section, a chunked body). The checks themselves live beside the service.
#include "ServiceRequestFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return vxFuzzServiceRequest(data, size);
}
