#include "VSTEntry.h"
#include "WinModule.h"
