#pragma once
// <windows.h> as our Windows code includes it. Our code calls the
// wide-character functions by their full names (AddFontResourceW), never
// through the macros that pick one by UNICODE, and names nothing of its own
// after a Win32 function, so no macro of the headers stands in its way.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
#include <shellapi.h>

