#pragma once
// <windows.h> as our Windows code includes it. The system headers define
// macros whose names our own interfaces use as well (RGB and friends,
// FindResource, LoadBitmap, TextOut, AddFontResource, DeleteFile...): they are
// taken back here, and our code calls the wide-character functions by their
// full names (AddFontResourceW), never through the macros.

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

#undef RGB
#undef GetRValue
#undef GetGValue
#undef GetBValue
#undef FindResource
#undef LoadBitmap
#undef TextOut
#undef AddFontResource
#undef RemoveFontResource
#undef DeleteFile
#undef GetObject
#undef MessageBox
#undef ShellExecute
#undef CreateWindow
#undef LoadIcon
#undef SetWindowLongPtr
#undef GetWindowLongPtr
