# Run by cpack on the staged package before packing it: removes the compiler's .comment and
# .note sections from the stripped program, which nothing reads at run time (as Debian's own
# packaging tools do).
execute_process(
  COMMAND ${CPACK_CYCLE_ARENA_STRIP} --remove-section=.comment --remove-section=.note
          ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_CYCLE_ARENA_PROGRAM}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot strip ${CPACK_CYCLE_ARENA_PROGRAM}")
endif()
