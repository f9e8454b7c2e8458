# The members of the sound engine's library that the instrument does not
# play: biquad filters and their designs, the formant bank, the formula,
# table and vocal-fold oscillators and the other synthesizers. Included from
# this folder's CMakeLists.txt, so relative paths are relative to it.

# Arithmetic identical on both deliverables.
target_sources(sound_engine_common PRIVATE
  BiQuad.cpp
  StereoFilter.cpp
  FilterDesigns.cpp
  FormantBank.cpp
)
target_sources(sound_engine_common PRIVATE
  FormulaOscillator.cpp
  TableOscillators.cpp
  VocalFoldOscillator.cpp
)
target_sources(sound_engine_common PRIVATE SineSynth.cpp)

# Built on the LFO and the DSF oscillator, whose arithmetic follows the
# platform setting: compiled into both variants.
foreach(suffix mac win)
  target_sources(sound_engine_${suffix} PRIVATE
    SubtractiveSynth.cpp
    DSFFormantSynth.cpp
  )
endforeach()
