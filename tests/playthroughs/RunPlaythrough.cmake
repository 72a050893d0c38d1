# Plays one script from a fresh data folder, keeping its screenshots there to look at afterwards.
file(REMOVE_RECURSE "${DATA}")
execute_process(
  COMMAND "${CRUMPLE}" --data-dir "${DATA}" play --script "${SCRIPT}" --offscreen
    --seed "${SEED}" --size "${SIZE}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (exit status ${status})")
endif()
