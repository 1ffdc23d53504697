# The hardening Debian's packages are built with: stack protector, fortified C library
# calls (where the compiler optimises), position-independent executables and relocations
# made read-only at start (-z relro, -z now). Left out under the sanitizers, whose
# run-time checks the fortified calls would bypass.

option(QUON_HARDENING "Build with stack protector, fortified calls, PIE, relro and bindnow" ON)
if(QUON_HARDENING AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT QUON_SANITIZE AND NOT QUON_FUZZ)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
