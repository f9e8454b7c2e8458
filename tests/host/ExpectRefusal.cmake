# Runs vsthost with ARGS (a ;-list) and expects it to refuse the request: exit
# code 2 and REASON in its error output, promptly (the test's timeout).
set(cmd ${VSTHOST} ${PLUGIN} ${ARGS})
if(EMULATOR)
  set(cmd ${EMULATOR} ${cmd})
endif()
execute_process(COMMAND ${cmd} ERROR_VARIABLE err OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "vsthost did not refuse (${rc}): ${err}")
endif()
string(FIND "${err}" "${REASON}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "vsthost refused for another reason: ${err}")
endif()
