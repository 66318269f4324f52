# cmake -DCHMCMD=... -DFOLDER=... -P compile.cmake: compiles FOLDER/Help.hhp. chmcmd writes the
# file even when a page does not parse, so any error it reports fails the build.
execute_process(COMMAND "${CHMCMD}" Help.hhp
  WORKING_DIRECTORY "${FOLDER}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR "${out}${err}" MATCHES "Error" OR NOT EXISTS "${FOLDER}/Help.chm")
  message(FATAL_ERROR "chmcmd could not compile ${FOLDER}/Help.hhp:\n${out}${err}")
endif()
