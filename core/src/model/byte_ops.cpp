// memcmp and memcpy for the WebAssembly core, in place of the C library's.
//
// The C library Emscripten links compares bytes one at a time unless both pointers are aligned
// to four, and copies them one at a time unless both share their alignment. Texts lie anywhere
// (a short string inside its object, a view into an answer, a literal), so most of the core's
// comparisons of ids (36 characters) and its copies of texts into JSON took the byte loops,
// where a native C library compares and copies whole words at any alignment. These read and
// write eight bytes at a time at any alignment, which WebAssembly allows (byte_ops.hpp); copies
// of 512 bytes and more still go to Emscripten's copy through JavaScript, as the library's did.
// The core's archive is linked before the C library, so its module and every main linked
// against it take these. Natively nothing here is compiled: the C library's are faster still.
#ifdef __EMSCRIPTEN__

#include <cstddef>
#include <cstring>

#include "model/byte_ops.hpp"

// The JavaScript copy (copyWithin) the C library's memcpy hands large blocks to.
extern "C" void emscripten_memcpy_big(void* dest, const void* src, std::size_t n);

extern "C" VORLANE_NO_BUILTIN int memcmp(const void* a, const void* b, std::size_t n) {
  return vorlane::bytes::compare(a, b, n);
}

extern "C" VORLANE_NO_BUILTIN void* memcpy(void* __restrict dest, const void* __restrict src, std::size_t n) {
  // The JavaScript copy returns nothing: memcpy's value is dest, whichever way it copies.
  if (n >= 512) emscripten_memcpy_big(dest, src, n);
  else vorlane::bytes::copySmall(dest, src, n);
  return dest;
}

#endif  // __EMSCRIPTEN__
