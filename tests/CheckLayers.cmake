# Fails when a file includes a header of a layer it must not reach, judged by folders:
#   core/    no Qt header (<Q…>, <Qt…>) and no header of render/, gui/ or cli/; inside it
#            engine/ includes nothing of fields/, workflows/ or record/, fields/ nothing of
#            the others, workflows/ nothing of record/; the engines' step headers
#            (engine/kiro/, engine/toric/) are included by the engine alone
#   render/  no widget header (Qt Widgets, Qt Print Support, gui/) and nothing of cli/
#   cli/     no widget header (Qt Widgets, Qt Print Support, gui/)
#   gui/     nothing of cli/; controls/ includes nothing of pages/, media/ or app/, pages/
#            nothing of media/ or app/, media/ nothing of pages/ or app/, and app/ nothing of
#            pages/ but in its table of pages (app/PageTable.cpp), which builds the pages
#            and connects them
# A header of a layer is named as its include root gives it (gui/pages/PageHost.h is
# "pages/PageHost.h"). QT_WIDGETS_HEADERS, when given, is Qt's QtWidgets include folder:
# every header there and in QtPrintSupport beside it counts as a widget header.
cmake_minimum_required(VERSION 3.25)

# The headers of a layer as its files include them, relative to its include root.
function(layer_headers root out)
  file(GLOB_RECURSE headers RELATIVE "${ROOT}/${root}" "${ROOT}/${root}/*.h")
  set(${out} ${headers} PARENT_SCOPE)
endfunction()
layer_headers(render render_headers)
layer_headers(gui gui_headers)
layer_headers(cli cli_headers)

set(qt_widget_headers "")
if(QT_WIDGETS_HEADERS)
  foreach(dir IN ITEMS "${QT_WIDGETS_HEADERS}" "${QT_WIDGETS_HEADERS}/../QtPrintSupport")
    if(IS_DIRECTORY "${dir}")
      file(GLOB names RELATIVE "${dir}" "${dir}/*")
      list(APPEND qt_widget_headers ${names})
    endif()
  endforeach()
endif()
set(widget_pattern "^(QtWidgets|QtPrintSupport)/")

set(failed "")
# check(<folder> <why> PATTERN <regex of included names> HEADERS <forbidden names…>
#       [EXCEPT <files relative to the root…>])
function(check folder why)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PATTERN" "HEADERS;EXCEPT")
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(f IN LISTS files)
    file(RELATIVE_PATH relative "${ROOT}" "${f}")
    if(relative IN_LIST arg_EXCEPT)
      continue()
    endif()
    file(STRINGS "${f}" includes REGEX "^#include +[<\"][^>\"]+[>\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include +[<\"]([^>\"]+)[>\"].*" "\\1" name "${line}")
      if((arg_PATTERN AND name MATCHES "${arg_PATTERN}") OR name IN_LIST arg_HEADERS)
        file(RELATIVE_PATH shown "${ROOT}" "${f}")
        string(APPEND failed "${shown}: ${line} (${why})\n")
      endif()
    endforeach()
  endforeach()
  set(failed "${failed}" PARENT_SCOPE)
endfunction()

check(core "the plain code includes no Qt" PATTERN "^Q")
check(core "the plain code includes nothing above it"
  HEADERS ${render_headers} ${gui_headers} ${cli_headers})
check(core/engine "the engine includes nothing else of ours" PATTERN "^(fields|workflows|record)/")
check(core/fields "the field's value rules include nothing else of ours" PATTERN "^(engine|workflows|record)/")
check(core/workflows "the workflows do not include the record" PATTERN "^record/")
check(render "the record's drawing includes no widget header" PATTERN "${widget_pattern}"
  HEADERS ${qt_widget_headers} ${gui_headers})
check(render "the record's drawing includes nothing of the command line" HEADERS ${cli_headers})
check(cli "the command line includes no widget header" PATTERN "${widget_pattern}"
  HEADERS ${qt_widget_headers} ${gui_headers})
check(gui "the widgets include nothing of the command line" HEADERS ${cli_headers})
check(gui/controls "the controls build on no page, dialog or window" PATTERN "^(pages|media|app)/")
check(gui/pages "the pages reach the window only through the page host" PATTERN "^(media|app)/")
check(gui/media "the dialogs build on no page or window" PATTERN "^(pages|app)/")
check(gui/app "the window knows the pages only in its table of pages" PATTERN "^pages/"
  EXCEPT gui/app/PageTable.cpp)
# The engines' step files stand behind their classes: only the engine includes them.
foreach(folder IN ITEMS core/fields core/workflows core/record render cli gui)
  check(${folder} "the engines' steps are internal to the engine" PATTERN "^engine/(kiro|toric)/")
endforeach()

if(failed)
  message(FATAL_ERROR "Includes against the layers:\n${failed}")
endif()
