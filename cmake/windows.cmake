# What the Windows cross-build adds: GoogleTest built from Debian's sources with the cross
# compiler, and Wine as the emulator that runs every test program.
set(PREGAO_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest)")
if(PREGAO_BUILD_TESTS AND NOT TARGET GTest::gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${PREGAO_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

# The compiler's run-time DLLs, which every program built here loads.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE libstdcxx_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(PREGAO_MINGW_RUNTIME_DIR "${libstdcxx_dll}" DIRECTORY)
set(PREGAO_MINGW_THREADS_DIR /usr/x86_64-w64-mingw32/lib)
set(PREGAO_MINGW_RUNTIME_DLLS
    "${PREGAO_MINGW_RUNTIME_DIR}/libstdc++-6.dll" "${PREGAO_MINGW_RUNTIME_DIR}/libgcc_s_seh-1.dll"
    "${PREGAO_MINGW_THREADS_DIR}/libwinpthread-1.dll")

# Qt for Windows: the first folder of CMAKE_PREFIX_PATH that holds it.
set(PREGAO_QT_WINDOWS_DIR "")
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
  if(EXISTS "${prefix}/bin/Qt6Core.dll")
    set(PREGAO_QT_WINDOWS_DIR "${prefix}")
    break()
  endif()
endforeach()

find_program(PREGAO_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(PREGAO_WINE NAMES wine64 wine)
if(PREGAO_WINE)
  set(PREGAO_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
  set(PREGAO_WINE_PATH "Z:${PREGAO_QT_WINDOWS_DIR}/bin;Z:${PREGAO_MINGW_RUNTIME_DIR};Z:${PREGAO_MINGW_THREADS_DIR}")
  set(PREGAO_WINE_QT_PLUGINS "Z:${PREGAO_QT_WINDOWS_DIR}/plugins")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()
