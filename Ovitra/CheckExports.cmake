# cmake -DOBJDUMP=<objdump> -DLIBRARY=<Ovitra.dll> -P CheckExports.cmake
# Fails unless the library's export table names StartPlayer, undecorated, at ordinal 100: the
# ordinal is the table's base plus the entry the name points to.
execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${LIBRARY}")
endif()
set(ordinal -1)
if(dump MATCHES "Ordinal Base[ \t]+([0-9]+)\n")
  set(base ${CMAKE_MATCH_1})
  if(dump MATCHES "\n[ \t]*\\[ *([0-9]+)\\] StartPlayer\n")
    math(EXPR ordinal "${base} + ${CMAKE_MATCH_1}")
  endif()
endif()
if(NOT ordinal EQUAL 100)
  message(FATAL_ERROR "${LIBRARY} does not export StartPlayer undecorated at ordinal 100 (found ${ordinal})")
endif()
