# What the program is called in installed files, and how its version reads. The version
# itself is the one of project() in the top CMakeLists.txt; everything here derives from it.

# Installed folders (share/quon-zavurov, lib/quon-zavurov) and the Debian package.
set(QUON_PROGRAM_NAME "quon-zavurov")
# The menu entry, the AppStream component and the icon: the maker's web address
# www.orvek.de reversed, and the product.
set(QUON_APP_ID "de.orvek.QuonZavurov")

# Where the installed program keeps its media module and looks for the information
# material, and the same folders seen from the installed program's folder <prefix>/bin:
# the program finds them from there, wherever the prefix ends up (`cmake --install
# --prefix`, a package, a copied tree).
include(GNUInstallDirs)
set(QUON_ENGINES_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/${QUON_PROGRAM_NAME}")
set(QUON_DATA_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/${QUON_PROGRAM_NAME}")
file(RELATIVE_PATH QUON_ENGINES_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}"
  "${CMAKE_INSTALL_FULL_LIBDIR}/${QUON_PROGRAM_NAME}")
file(RELATIVE_PATH QUON_DATA_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}"
  "${CMAKE_INSTALL_FULL_DATADIR}/${QUON_PROGRAM_NAME}")

# Flags of the version record (gui/app/version.json.in): debug build, pre-release, private
# build, special build.
option(QUON_VERSION_PRERELEASE "Mark the version as pre-release (BETA)" OFF)
option(QUON_VERSION_PRIVATE "Mark the version as a private build" OFF)
option(QUON_VERSION_SPECIAL "Mark the version as a special build" OFF)
foreach(flag PRERELEASE PRIVATE SPECIAL)
  if(QUON_VERSION_${flag})
    set(QUON_VERSION_${flag} true)
  else()
    set(QUON_VERSION_${flag} false)
  endif()
endforeach()
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(QUON_VERSION_DEBUG true)
else()
  set(QUON_VERSION_DEBUG false)
endif()

# The version as the program shows it: the four numbers, then the flags in the order the
# version record reads them ("1.0.0.0 BETA").
set(QUON_VERSION_TEXT "${PROJECT_VERSION}")
foreach(flag_word DEBUG:Debug PRERELEASE:BETA PRIVATE:Private SPECIAL:Special)
  string(REPLACE ":" ";" flag_word "${flag_word}")
  list(GET flag_word 0 flag)
  list(GET flag_word 1 word)
  if(QUON_VERSION_${flag})
    string(APPEND QUON_VERSION_TEXT " ${word}")
  endif()
endforeach()

# A pre-release sorts before its release in the package manager and in software centres.
if(QUON_VERSION_PRERELEASE)
  set(QUON_PACKAGE_VERSION "${PROJECT_VERSION}~beta")
  set(QUON_RELEASE_TYPE "development")
else()
  set(QUON_PACKAGE_VERSION "${PROJECT_VERSION}")
  set(QUON_RELEASE_TYPE "stable")
endif()
