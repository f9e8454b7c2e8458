#pragma once
// The plug-in library's own module handle, recorded by its entry function
// when Windows loads the library. The instrument hands it to its editor,
// which registers its window class and finds its image resources with it.
#include <windows.h>

extern HINSTANCE s_moduleInstance;
