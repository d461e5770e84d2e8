# The program's icon, rendered from io.github.pregao.Pregao.svg while building: square PNGs of
# PREGAO_ICON_SIZES pixels (pregao-<n>.png in PREGAO_ICON_DIR) for the desktop's icon theme and
# the program's windows, and the Windows icon file PREGAO_ICO. The target pregao_icon makes them
# all. Included from the top level, before src/, so that every folder knows these names.
find_program(PYTHON3 python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)

set(PREGAO_ICON_DIR ${PROJECT_BINARY_DIR}/icon)
set(PREGAO_ICON_SIZES 16 24 32 48 64 128 256)
set(PREGAO_ICO ${PREGAO_ICON_DIR}/pregao.ico)

set(PREGAO_ICON_PNGS)
foreach(n IN LISTS PREGAO_ICON_SIZES)
  pregao_render_svg(${CMAKE_CURRENT_LIST_DIR}/io.github.pregao.Pregao.svg
                    ${PREGAO_ICON_DIR}/pregao-${n}.png SIZE ${n})
  list(APPEND PREGAO_ICON_PNGS ${PREGAO_ICON_DIR}/pregao-${n}.png)
endforeach()

# The sizes Windows shows in its lists, title bars, task bar and Explorer.
set(ico_pngs)
foreach(n 16 24 32 48 64 256)
  list(APPEND ico_pngs ${PREGAO_ICON_DIR}/pregao-${n}.png)
endforeach()
add_custom_command(OUTPUT ${PREGAO_ICO}
  COMMAND ${PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/make_ico.py ${PREGAO_ICO} ${ico_pngs}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_ico.py ${ico_pngs}
  COMMENT "Writing icon/pregao.ico"
  VERBATIM)
add_custom_target(pregao_icon ALL DEPENDS ${PREGAO_ICON_PNGS} ${PREGAO_ICO})
