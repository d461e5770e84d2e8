# The Windows program as it is installed: pregao.exe beside the DLLs it loads (what windeployqt
# would gather), Qt's plugins and Portuguese texts in the folders qt.conf names; then the
# installer (NSIS) and the portable zip of the same files.
set(qt_dir "${PREGAO_QT_WINDOWS_DIR}")
if(NOT qt_dir)
  get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
  get_filename_component(qt_dir "${qt_core_dll}" DIRECTORY)
  get_filename_component(qt_dir "${qt_dir}" DIRECTORY)
endif()

install(TARGETS pregao RUNTIME DESTINATION .)
install(FILES ${qt_dir}/bin/Qt6Core.dll ${qt_dir}/bin/Qt6Gui.dll ${qt_dir}/bin/Qt6Widgets.dll
              ${PREGAO_MINGW_RUNTIME_DLLS}
        DESTINATION .)
install(FILES ${qt_dir}/plugins/platforms/qwindows.dll DESTINATION plugins/platforms)
install(FILES ${qt_dir}/plugins/styles/qwindowsvistastyle.dll DESTINATION plugins/styles)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION .)

# Qt's own texts in Brazilian Portuguese (its dialogs' buttons and titles), from the build
# machine's Qt: the translations are data, the same for every system.
find_file(PREGAO_QTBASE_PT_BR qtbase_pt_BR.qm
          PATHS /usr/share/qt6/translations ${qt_dir}/translations NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(PREGAO_QTBASE_PT_BR)
  install(FILES ${PREGAO_QTBASE_PT_BR} DESTINATION translations)
else()
  message(WARNING "qtbase_pt_BR.qm not found (Debian's qt6-translations-l10n): Qt's dialogs will speak English")
endif()

set(CPACK_PACKAGE_NAME pregao)
set(CPACK_PACKAGE_VENDOR Pregao)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME pregao-${PROJECT_VERSION}-win64-setup)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Pregao)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Supplier's proposal for a municipal reverse auction (pregao)")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR NSIS)
set(CPACK_PREGAO_ICO "${PREGAO_ICO}")
set(CPACK_PREGAO_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
# Our own installer script (per user, Portuguese, 64-bit): CPack finds it here.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
include(CPack)
