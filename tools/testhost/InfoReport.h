#pragma once
// The effect record and every dispatcher answer as key=value lines, in a
// fixed order, with nothing in them that differs between builds (no
// addresses), so the Linux and Windows builds print the same report.
#include <string>

#include "EffectDriver.h"

std::string InfoReport(EffectDriver& driver);
