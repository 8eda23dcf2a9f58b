#pragma once
// Lock annotations for clang's thread-safety analysis; other compilers read
// them as documentation.

#if defined(__clang__)
#define PELMORA_GUARDED_BY(x) __attribute__((guarded_by(x)))
#else
#define PELMORA_GUARDED_BY(x)
#endif
