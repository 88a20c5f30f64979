# SPDX-License-Identifier: GPL-2.0-or-later
# Turns the linked THUMB fixtures into C++: the code bytes, and the ROM offset
# of every label (address - 0x08000000) as a constant in namespace ThumbSymbol.
# BLOB, HOLDER and SYMBOLS name another set of fixtures (the game sets).
if(NOT BLOB)
  set(BLOB ThumbFixture)
  set(HOLDER ThumbFixtures)
  set(SYMBOLS ThumbSymbol)
endif()
file(READ ${BIN} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT_DIR}/${BLOB}Code.cpp.new
  "// Generated from the assembled THUMB fixtures; do not edit.\n"
  "#include \"${HOLDER}.h\"\n\n"
  "namespace {\nconst unsigned char ${BLOB}Bytes[] = {${bytes}};\n}\n\n"
  "QByteArray ${HOLDER}::Code() { return QByteArray(reinterpret_cast<const char*>(${BLOB}Bytes), ${size}); }\n"
  "qint32 ${HOLDER}::LoadOffset() { return ${LOAD_ADDRESS} - 0x08000000; }\n")

file(STRINGS ${SYM} lines)
set(symbols "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([0-9a-f]+) [TtDd] ([A-Za-z][A-Za-z0-9_]*)$")
    set(symbols "${symbols}constexpr qint32 ${CMAKE_MATCH_2} = 0x${CMAKE_MATCH_1} - 0x08000000;\n")
  endif()
endforeach()
file(WRITE ${OUT_DIR}/${BLOB}Symbols.h.new
  "// Generated from the assembled THUMB fixtures; do not edit.\n"
  "#pragma once\n\n#include <QtGlobal>\n\n"
  "// ROM offsets of the fixtures' labels (code labels without the THUMB bit).\n"
  "namespace ${SYMBOLS} {\n${symbols}}\n")

# Unchanged output keeps its time stamp, so dependants do not rebuild.
foreach(f ${BLOB}Code.cpp ${BLOB}Symbols.h)
  file(COPY_FILE ${OUT_DIR}/${f}.new ${OUT_DIR}/${f} ONLY_IF_DIFFERENT)
  file(REMOVE ${OUT_DIR}/${f}.new)
endforeach()
