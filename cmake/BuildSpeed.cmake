# What keeps a build short: ccache as the compiler launcher, so that a second build (in
# any tree, of any clone) compiles only what changed, and precompiled headers for the Qt
# libraries and the test programs, whose sources spend much of their time in Qt's and
# GoogleTest's headers.

option(QUON_CCACHE "Compile through ccache when it is installed" ON)
if(QUON_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(QUON_CCACHE_PROGRAM ccache)
  if(QUON_CCACHE_PROGRAM)
    # ccache takes a precompiled header only with this sloppiness; the tree uses no
    # __DATE__ or __TIME__, and the generated headers are written once per configuration.
    # The depend mode reads the includes from the compiler's dependency file instead of
    # running the preprocessor once more.
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_DEPEND=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${QUON_CCACHE_PROGRAM})
  endif()
endif()

# Precompiled headers: each set is built once per tree, in a small target of its own, and
# reused by every target of its kind, whose compile flags and definitions agree with it:
#   QT           the Qt libraries, the program and the widget tests: Qt's headers take
#                about half the time of such a file
#   PLAIN_TESTS  the plain test programs, with Clang: GoogleTest's headers. GCC spends its
#                time there in code generation, and reading its large precompiled header
#                would cost more than it saves.
# A source still includes what it uses; -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds
# without them and shows a missing include.
set(QUON_PCH_QT <QApplication> <QBoxLayout> <QGridLayout> <QGroupBox> <QLabel> <QLineEdit>
  <QPointer> <QPushButton> <QString> <QTimer> <QWidget>
  <array> <functional> <memory> <optional> <string> <string_view> <vector>)
set(QUON_PCH_QT_LIBS Qt6::Widgets)
set(QUON_PCH_PLAIN_TESTS <gtest/gtest.h> <cmath> <limits> <optional> <string> <string_view> <vector>)
set(QUON_PCH_PLAIN_TESTS_LIBS GTest::gtest)

# quon_precompiled_headers(<target> QT|PLAIN_TESTS)
function(quon_precompiled_headers target kind)
  if(kind STREQUAL "PLAIN_TESTS" AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  string(TOLOWER "quon_pch_${kind}" owner)
  if(NOT TARGET ${owner})
    set(source "${PROJECT_BINARY_DIR}/pch/${owner}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "// Builds the precompiled headers of ${kind}.\n")
    add_library(${owner} OBJECT "${source}")
    set_target_properties(${owner} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
    target_link_libraries(${owner} PRIVATE ${QUON_PCH_${kind}_LIBS} quon_warnings)
    if(kind STREQUAL "QT")
      # The same Qt macros as the targets that reuse it.
      target_link_libraries(${owner} PRIVATE quon_qt_safety)
    endif()
    target_precompile_headers(${owner} PRIVATE ${QUON_PCH_${kind}})
    if(kind STREQUAL "PLAIN_TESTS" AND CMAKE_POSITION_INDEPENDENT_CODE)
      # Compiled as its users, executables, are: position-independent executable code.
      set_target_properties(${owner} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
      target_compile_options(${owner} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
    endif()
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      # Without a time stamp in it ccache can cache a precompiled header of Clang's.
      target_compile_options(${owner} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()
