#pragma once

// QV_ADDRESS_SANITIZER is defined in a build with AddressSanitizer, whichever compiler made it.
#if defined(__SANITIZE_ADDRESS__)
#define QV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ADDRESS_SANITIZER 1
#endif
#endif
