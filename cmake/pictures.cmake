# The pictures are drawn as SVG and rendered to PNG while building, by rsvg-convert on the build
# machine (cross builds included), so that nothing at run time needs an SVG renderer.
find_program(RSVG_CONVERT rsvg-convert REQUIRED NO_CMAKE_FIND_ROOT_PATH)

# pregao_render_svg(<svg> <png> [ZOOM <factor> | SIZE <pixels>]): a rule that renders <svg> into
# <png> at the SVG's own size, at <factor> times that size, or as a square of <pixels>.
function(pregao_render_svg svg png)
  cmake_parse_arguments(R "" "ZOOM;SIZE" "" ${ARGN})
  set(size)
  if(R_ZOOM)
    set(size --zoom=${R_ZOOM})
  elseif(R_SIZE)
    set(size --width=${R_SIZE} --height=${R_SIZE})
  endif()
  get_filename_component(dir "${png}" DIRECTORY)
  file(RELATIVE_PATH shown "${PROJECT_BINARY_DIR}" "${png}")
  add_custom_command(OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
    COMMAND ${RSVG_CONVERT} ${size} --format=png --output=${png} ${svg}
    DEPENDS "${svg}"
    COMMENT "Rendering ${shown}"
    VERBATIM)
endfunction()
