#pragma once
// The whole VST 2.4 interface as this project declares it.
#include "VstConstants.h"
#include "VstRecords.h"
#include "VstTypes.h"
