# SPDX-License-Identifier: GPL-2.0-or-later
# The distribution's hardening flags (as Debian's dpkg-buildflags gives them
# with hardening=+all) for every build that is not instrumented: the
# sanitizers and libFuzzer bring their own checks and clash with fortify.
if(ENABLE_SANITIZERS OR ENABLE_FUZZING)
  return()
endif()
add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
  -Wformat -Werror=format-security)
# Fortify needs the optimiser; a Debug build would only warn.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_link_options(-Wl,-z,relro -Wl,-z,now)
