# Wine as the emulator of every test program, with Qt's and the compiler's DLLs on its path.
# Included once Qt is found: Qt for Windows is the folder Qt6Core.dll lies in, else the first
# folder of CMAKE_PREFIX_PATH that holds it.
set(PREGAO_QT_WINDOWS_DIR "")
if(TARGET Qt6::Core)
  get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
  if(qt_core_dll)
    get_filename_component(qt_bin "${qt_core_dll}" DIRECTORY)
    get_filename_component(PREGAO_QT_WINDOWS_DIR "${qt_bin}" DIRECTORY)
  endif()
endif()
if(NOT PREGAO_QT_WINDOWS_DIR)
  foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
    if(EXISTS "${prefix}/bin/Qt6Core.dll")
      set(PREGAO_QT_WINDOWS_DIR "${prefix}")
      break()
    endif()
  endforeach()
endif()

find_program(PREGAO_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(PREGAO_WINE NAMES wine64 wine)
if(PREGAO_WINE)
  set(PREGAO_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
  set(PREGAO_WINE_PATH "Z:${PREGAO_QT_WINDOWS_DIR}/bin;Z:${PREGAO_MINGW_RUNTIME_DIR};Z:${PREGAO_MINGW_THREADS_DIR}")
  set(PREGAO_WINE_QT_PLUGINS "Z:${PREGAO_QT_WINDOWS_DIR}/plugins")
  # The offscreen platform reads its fonts from the folder "fonts" of Qt's libraries folder (the
  # test programs' qt.conf names this build's): the build machine's Liberation fonts (what Linux
  # shows for "MS Sans Serif" and "Courier New") and DejaVu, gathered by links.
  set(PREGAO_WINE_FONTS "${CMAKE_BINARY_DIR}/fonts")
  file(GLOB font_files /usr/share/fonts/truetype/liberation/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf)
  file(MAKE_DIRECTORY "${PREGAO_WINE_FONTS}")
  foreach(font IN LISTS font_files)
    get_filename_component(font_name "${font}" NAME)
    file(CREATE_LINK "${font}" "${PREGAO_WINE_FONTS}/${font_name}" SYMBOLIC)
  endforeach()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()
