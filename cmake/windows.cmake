# What the Windows cross-build adds before anything else: GoogleTest built from Debian's sources
# with the cross compiler, and the compiler's run-time DLLs (cmake/wine.cmake adds Wine).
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

