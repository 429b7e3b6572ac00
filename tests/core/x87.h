#pragma once
// The x87 itself, as the reference the software Extended is held to. It is
// there where long double is the x87's 80-bit format (x86 with GCC or Clang);
// elsewhere TOCKEL_HAVE_X87 is 0 and tests that need it skip.

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "core/extended.h"

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define TOCKEL_HAVE_X87 1
#else
#define TOCKEL_HAVE_X87 0
#endif

namespace tockel::x87 {

inline constexpr const char* kMissing = "no x87 on this CPU: long double is not the 80-bit extended format";

#if TOCKEL_HAVE_X87

inline long double ToX87(Extended x) {
  unsigned char bytes[sizeof(long double)] = {};
  const std::uint64_t sig = x.Significand();
  const std::uint16_t se = x.SignExponent();
  std::memcpy(bytes, &sig, 8);
  std::memcpy(bytes + 8, &se, 2);
  long double v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

inline Extended FromX87(long double v) {
  std::uint64_t sig;
  std::uint16_t se;
  std::memcpy(&sig, &v, 8);
  std::memcpy(&se, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
  return Extended::FromBits(se, sig);
}

// The instructions themselves: the C library's sinl and cosl reduce and
// evaluate in their own way. Both leave |x| >= 2^63 unchanged.
inline long double Fsin(long double x) {
  long double r;
  __asm__("fsin" : "=t"(r) : "0"(x));
  return r;
}
inline long double Fcos(long double x) {
  long double r;
  __asm__("fcos" : "=t"(r) : "0"(x));
  return r;
}

inline Extended Sin(Extended x) { return FromX87(Fsin(ToX87(x))); }
inline Extended Cos(Extended x) { return FromX87(Fcos(ToX87(x))); }

#endif  // TOCKEL_HAVE_X87

}  // namespace tockel::x87
