# The hardening Debian builds every package with (dpkg-buildflags with
# hardening=+all), and control-flow protection besides, for the program and
# everything built beside it. Not with the sanitizers or libFuzzer, whose own
# instrumentation clashes with fortified calls, nor for Windows, where MinGW's
# stack protector would need a run-time library of its own beside Install.exe.
if(WIN32 OR NIMBRAL_SANITIZE OR NIMBRAL_FUZZ)
  return()
endif()

add_compile_options(-fstack-protector-strong -fcf-protection -Wformat -Werror=format-security -Wdate-time)
# Fortified calls need the optimiser; without it glibc only warns.
add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_link_options(-Wl,-z,relro -Wl,-z,now)
