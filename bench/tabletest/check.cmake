# Runs benchtable on the folder of sample results (repeated and single runs, figures that are
# not numbers, one name in two binaries, a file that is not benchmark output) and compares what
# it prints with the table expected of them.
execute_process(COMMAND "${TABLE}" "${RESULTS}" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(READ "${EXPECTED}" expected)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "benchtable exited with ${rc}: ${err}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "benchtable printed\n${out}\nexpected\n${expected}")
endif()
if(NOT err MATCHES "broken.json is not benchmark output")
  message(FATAL_ERROR "benchtable did not name the file that is not benchmark output: ${err}")
endif()
