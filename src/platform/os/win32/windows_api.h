#pragma once

// The Windows API for the backends. windows.h turns several of our own function names into
// macros (DeleteFile, CopyFile, ReplaceFile); they are removed here so os:: keeps its names and
// the backends call the A-functions by their full names.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// These two need the types of windows.h, so they come after it.
#include <ole2.h>
#include <shellapi.h>

#undef DeleteFile
#undef CopyFile
#undef ReplaceFile
