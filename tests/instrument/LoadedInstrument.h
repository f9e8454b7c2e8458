#pragma once
// The built instrument library, loaded by the project's test host through
// VSTPluginMain exactly as a DAW loads it.
#include <gtest/gtest.h>

#include "EffectDriver.h"

inline void LoadInstrument(EffectDriver& driver) {
  ASSERT_TRUE(driver.Load(QD_PLUGIN_PATH)) << driver.Error();
}
