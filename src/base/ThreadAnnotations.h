#pragma once
// Lock annotations for clang's thread-safety analysis (-Wthread-safety, on
// with PELMORA_THREAD_SAFETY=ON). They only mean something on a capability
// type, so guarded state is locked with pelmora::Mutex (base/Mutex.h), not
// std::mutex. Other compilers read them as documentation.

#if defined(__clang__)
#define PELMORA_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define PELMORA_THREAD_ANNOTATION(x)
#endif

#define PELMORA_CAPABILITY(x) PELMORA_THREAD_ANNOTATION(capability(x))
#define PELMORA_SCOPED_CAPABILITY PELMORA_THREAD_ANNOTATION(scoped_lockable)
#define PELMORA_GUARDED_BY(x) PELMORA_THREAD_ANNOTATION(guarded_by(x))
#define PELMORA_PT_GUARDED_BY(x) PELMORA_THREAD_ANNOTATION(pt_guarded_by(x))
#define PELMORA_REQUIRES(...) PELMORA_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define PELMORA_EXCLUDES(...) PELMORA_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define PELMORA_ACQUIRE(...) PELMORA_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define PELMORA_RELEASE(...) PELMORA_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define PELMORA_TRY_ACQUIRE(...) PELMORA_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
