// The server's reading of a request's head and its decision on it, with
// any bytes a client could send.
#include <stddef.h>
#include <stdint.h>

#include "serve/http_request.h"
#include "serve/serve_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HttpRequest request;
    size_t headBytes = 0;
    HttpHeadResult result =
        ParseHttpHead((const char*)data, size, &kServeHttpLimits, &request, &headBytes);
    if (result == kHeadComplete) {
        ServeSite site = {"0123456789abcdef01234567", "127.0.0.1", 1, 8480};
        DecideRequest(&request, &site);
        site.token.clear();
        DecideRequest(&request, &site);
    }
    return 0;
}
