# Runs "vsthost PLUGIN info" and compares its report with the golden file
# (line ends aside: the Windows build's console writes CR LF).
set(cmd ${VSTHOST} ${PLUGIN} info)
if(EMULATOR)
  set(cmd ${EMULATOR} ${cmd})
endif()
execute_process(COMMAND ${cmd} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vsthost failed (${rc})")
endif()
string(REPLACE "\r" "" out "${out}")
file(READ ${GOLDEN} golden)
# The host's own counters follow the report; they are not part of it.
string(REGEX REPLACE "host\\.[^\n]*\n" "" out "${out}")
if(NOT out STREQUAL golden)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/vsthost_info_actual.txt "${out}")
  message(FATAL_ERROR "the info report differs from ${GOLDEN}; see vsthost_info_actual.txt")
endif()
