# Debian's hardening, as `dpkg-buildflags` gives it with hardening=+all, for
# every build of the project's own: stack protector, format checks,
# read-only relocations bound at start, position-independent executables,
# fortified libc calls where the code is optimised, and the stack clash
# protection of later Debian releases. The package carries them, and
# scripts/package.sh checks for them. Control-flow protection is left out:
# Debian 12's own start-up files carry no such marking, so no program linked
# there can be marked, whatever its own code was compiled with.
include(CheckCXXCompilerFlag)
set(QUINTORA_HARDENING_COMPILE -fstack-protector-strong -Wformat -Werror=format-security)
foreach(flag -fstack-clash-protection)
  string(MAKE_C_IDENTIFIER "QUINTORA_HAS${flag}" known)
  check_cxx_compiler_flag(${flag} ${known})
  if(${known})
    list(APPEND QUINTORA_HARDENING_COMPILE ${flag})
  endif()
endforeach()
set(QUINTORA_HARDENING_LINK -Wl,-z,relro -Wl,-z,now)

add_compile_options(${QUINTORA_HARDENING_COMPILE})
add_link_options(${QUINTORA_HARDENING_LINK})
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
# Fortified calls need optimisation, and the sanitizers check the same calls
# themselves (and disagree with the fortified ones).
if(NOT QUINTORA_SANITIZE AND NOT QUINTORA_TSAN AND NOT QUINTORA_FUZZ)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
