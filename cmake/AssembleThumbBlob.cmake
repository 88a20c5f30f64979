# SPDX-License-Identifier: GPL-2.0-or-later
# Assembles one THUMB source (run through the C preprocessor) at a load
# address and writes the bytes as a C initializer list.
# -D CPP AS LD OBJCOPY SOURCE WORK OUTPUT, and either ADDRESS (the load
# address itself) or LAYOUT and ADDRESS_MACRO (a header and the macro in it
# that names the address).
get_filename_component(name ${SOURCE} NAME_WE)
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN}\n${out}${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

if(NOT DEFINED ADDRESS)
  # The load address comes from the layout header, the one place that holds it.
  file(WRITE ${WORK}/${name}.addr.S "${ADDRESS_MACRO}\n")
  run(${CPP} -P -undef -x assembler-with-cpp -include ${LAYOUT} ${WORK}/${name}.addr.S)
  string(STRIP "${run_output}" ADDRESS)
endif()

run(${CPP} -P -undef -x assembler-with-cpp -o ${WORK}/${name}.s ${SOURCE})
run(${AS} -mcpu=arm7tdmi -mthumb --fatal-warnings -o ${WORK}/${name}.o ${WORK}/${name}.s)
run(${LD} -e 0 -Ttext=${ADDRESS} -o ${WORK}/${name}.elf ${WORK}/${name}.o)
run(${OBJCOPY} -O binary ${WORK}/${name}.elf ${WORK}/${name}.bin)

file(READ ${WORK}/${name}.bin hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT} "${bytes}\n")
