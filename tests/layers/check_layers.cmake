# The layers of src/, checked include by include: a file may include headers of its own folder and
# of the folders beneath it, never of one above. Run by CTest (the test "layers") as
#   cmake -DSOURCE_DIR=<src> -P check_layers.cmake
# and fails naming every include that points upwards, with its file and line.
#
# From the bottom: platform, regional, common, tables, journal, exchange, store (the database, on the
# tables), document, toolkit, dialogs, the windows (supplier, proposal, each on its own), app. qtui
# stands beside them on the toolkit: it may include toolkit and what lies beneath it, and only the program's start-up (app/pregao.cpp) includes qtui. No file
# outside qtui and the start-up includes a Qt header, and no file outside platform includes a
# system's header (POSIX or Win32), SQLite's <sqlite3.h> aside, which only store includes.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers.cmake: SOURCE_DIR (the src/ folder) is not set")
endif()

set(below_toolkit platform regional common tables journal exchange store document)
set(allowed_platform platform)
set(allowed_regional platform regional)
set(allowed_common platform regional common)
set(allowed_tables platform regional common tables)
set(allowed_journal platform regional common tables journal)
set(allowed_exchange platform regional common tables journal exchange)
set(allowed_store platform regional common tables store)
set(allowed_document ${below_toolkit})
set(allowed_toolkit ${below_toolkit} toolkit)
set(allowed_dialogs ${below_toolkit} toolkit dialogs)
set(allowed_supplier ${below_toolkit} toolkit dialogs supplier)
set(allowed_proposal ${below_toolkit} toolkit dialogs proposal)
set(allowed_app ${below_toolkit} toolkit dialogs supplier proposal app)
set(allowed_qtui ${below_toolkit} toolkit qtui)
# The start-up creates the Qt desktop and the windows.
set(allowed_main ${allowed_app} qtui)
set(layers platform regional common tables journal exchange store document toolkit dialogs supplier proposal app qtui)

# The systems' own headers: what differs between POSIX and Windows stays in src/platform.
set(system_headers
    "^(sys|arpa|netinet|linux)/|^(unistd|fcntl|dirent|dlfcn|poll|pthread|termios|langinfo|locale|windows|winbase|io|direct|shlobj|knownfolders)\\.h$")

set(faults 0)
macro(fault text)
  message("${text}")
  math(EXPR faults "${faults} + 1")
endmacro()

file(GLOB folders LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${SOURCE_DIR}/${folder}" AND NOT folder IN_LIST layers)
    fault("src/${folder}: a folder with no place among the layers (add it to ${CMAKE_CURRENT_LIST_FILE})")
  endif()
endforeach()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT files)
foreach(file IN LISTS files)
  string(REGEX REPLACE "/.*" "" layer "${file}")
  if(NOT layer IN_LIST layers)
    continue()  # reported above
  endif()
  set(may_include ${allowed_${layer}})
  set(may_include_qt OFF)
  if(layer STREQUAL "qtui")
    set(may_include_qt ON)
  endif()
  if(file STREQUAL "app/pregao.cpp")
    set(may_include ${allowed_main})
    set(may_include_qt ON)
  endif()

  # One list element per line: the characters that CMake's lists treat specially are masked first.
  file(READ "${SOURCE_DIR}/${file}" text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\\" "<backslash>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(header "${CMAKE_MATCH_2}")
    set(where "src/${file}:${number}")
    if(header MATCHES "^(Q[A-Za-z]|Qt)")
      if(NOT may_include_qt)
        fault("${where}: includes <${header}>: only src/qtui and app/pregao.cpp include Qt")
      endif()
      continue()
    endif()
    if(quote STREQUAL "<" AND header MATCHES "^sqlite3(ext)?\\.h$")
      if(NOT layer STREQUAL "store")
        fault("${where}: includes <${header}>: only src/store includes SQLite's header")
      endif()
      continue()
    endif()
    if(quote STREQUAL "<" AND header MATCHES "${system_headers}")
      if(NOT layer STREQUAL "platform")
        fault("${where}: includes <${header}>: only src/platform includes a system's header")
      endif()
      continue()
    endif()
    string(REGEX REPLACE "/.*" "" target "${header}")
    if(header MATCHES "(^|/)\\.\\.(/|$)")
      fault("${where}: includes \"${header}\": our headers are named from src/, without \"..\"")
    elseif(target IN_LIST layers AND NOT header STREQUAL target)
      if(NOT target IN_LIST may_include)
        list(JOIN may_include ", " list)
        fault("${where}: includes \"${header}\": ${layer} may include ${list} only")
      endif()
    elseif(quote STREQUAL "\"")
      fault("${where}: includes \"${header}\": name our headers by their folder (\"${layer}/...\")")
    endif()
  endforeach()
endforeach()

# Each file's name says its room once: no two files under src/ share a name, and none takes the
# name of a header of the systems' compilers (a <form.h>, <menu.h>, <windows.h> or <memory.h>
# found before ours, or ours before it).
set(system_header_names
    assert complex ctype errno fenv float inttypes iso646 limits locale math setjmp signal stdalign
    stdarg stdatomic stdbool stddef stdint stdio stdlib string tgmath threads time uchar wchar wctype
    aio cpio dirent dlfcn fcntl fnmatch glob grp iconv langinfo libgen monetary netdb nl_types poll
    pthread pwd regex sched search semaphore spawn strings syslog tar termios ulimit unistd utime
    utmpx wordexp alloca malloc memory features error errors getopt menu form panel curses ncurses
    term values windows winbase winuser windef winnt io direct process shlobj knownfolders control
    objbase ole2 commctrl commdlg shellapi psapi)
set(seen_names)
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME)
  get_filename_component(stem "${file}" NAME_WE)
  if(name IN_LIST seen_names)
    fault("src/${file}: another file under src/ has the name ${name}")
  endif()
  list(APPEND seen_names "${name}")
  if(file MATCHES "\\.h$" AND stem IN_LIST system_header_names)
    fault("src/${file}: the name of a system's header <${stem}.h>")
  endif()
endforeach()

list(LENGTH files count)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} fault(s) against the layers in ${count} files under src/")
endif()
message(STATUS "layers: ${count} files under src/ include only their own layer and those beneath")
