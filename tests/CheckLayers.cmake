# Fails when a file includes a header of a layer above its own: engine/ includes nothing of
# ours and no Qt; controls/, pages/ and media/ include nothing of app/. The fitting record
# (render/) and the command line (cli/) may use Qt Gui, never Qt Widgets or Print Support
# nor a widget header of controls/ or pages/ (one that includes Qt); render/ includes
# nothing of the window, the dialogs or the command line, cli/ nothing of the first two.
# QT_WIDGETS_HEADERS, when given, is Qt's QtWidgets include folder: every header there and
# in QtPrintSupport beside it counts as a widget header.
cmake_minimum_required(VERSION 3.25)
set(rules
  "engine|#include +[<\"](app|pages|controls|media|cli|Q[A-Za-z]+)[/>\"]"
  "controls|#include +\"(app|pages|media|cli)/"
  "pages|#include +\"(app|media|cli)/"
  "media|#include +\"(app|pages|cli)/"
  "render|#include +[<\"](app|media|cli|QtWidgets|QtPrintSupport)[/>\"]"
  "cli|#include +[<\"](app|media|QtWidgets|QtPrintSupport)[/>\"]")
set(failed "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(SUBLIST parts 1 -1 pattern_parts)
  string(JOIN "|" pattern ${pattern_parts})
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" hits REGEX "${pattern}")
    if(hits)
      string(APPEND failed "${f}: ${hits}\n")
    endif()
  endforeach()
endforeach()

# Widget headers by name: Qt's, and ours in controls/ and pages/.
set(widget_headers "")
if(QT_WIDGETS_HEADERS)
  foreach(dir IN ITEMS "${QT_WIDGETS_HEADERS}" "${QT_WIDGETS_HEADERS}/../QtPrintSupport")
    if(IS_DIRECTORY "${dir}")
      file(GLOB names RELATIVE "${dir}" "${dir}/*")
      list(APPEND widget_headers ${names})
    endif()
  endforeach()
endif()
foreach(folder IN ITEMS controls pages)
  file(GLOB headers "${ROOT}/${folder}/*.h")
  foreach(h IN LISTS headers)
    file(STRINGS "${h}" qt REGEX "^#include +<Q")
    if(qt)
      file(RELATIVE_PATH name "${ROOT}" "${h}")
      list(APPEND widget_headers "${name}")
    endif()
  endforeach()
endforeach()
foreach(folder IN ITEMS render cli)
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" includes REGEX "^#include +[<\"][^>\"]+[>\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include +[<\"]([^>\"]+)[>\"].*" "\\1" name "${line}")
      if(name IN_LIST widget_headers)
        string(APPEND failed "${f}: ${line} (a widget header)\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failed)
  message(FATAL_ERROR "Includes against the layers:\n${failed}")
endif()
