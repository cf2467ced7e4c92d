# The picture atlas: assets/art/<group>/<Name>.svg rasterised by rsvg-convert and packed into pages
# in ${CMAKE_BINARY_DIR}/assets/art/ (atlas.json + atlas-N.png). Rebuilt when an SVG, sprites.json or
# the script changes.
find_package(Python3 COMPONENTS Interpreter)
find_program(RUNEHOLD_RSVG_CONVERT rsvg-convert)
set(RUNEHOLD_ART_SRC "${CMAKE_CURRENT_SOURCE_DIR}/assets/art")
set(RUNEHOLD_ART_OUT "${CMAKE_BINARY_DIR}/assets/art")
file(GLOB_RECURSE RUNEHOLD_ART_SVGS CONFIGURE_DEPENDS "${RUNEHOLD_ART_SRC}/*.svg")
set(RUNEHOLD_ART_INPUTS ${RUNEHOLD_ART_SVGS} "${CMAKE_CURRENT_SOURCE_DIR}/scripts/build-art.py")
if(EXISTS "${RUNEHOLD_ART_SRC}/sprites.json")
  list(APPEND RUNEHOLD_ART_INPUTS "${RUNEHOLD_ART_SRC}/sprites.json")
endif()
if(Python3_FOUND AND RUNEHOLD_RSVG_CONVERT)
  add_custom_command(
    OUTPUT "${RUNEHOLD_ART_OUT}/atlas.json"
    COMMAND ${Python3_EXECUTABLE} "${CMAKE_CURRENT_SOURCE_DIR}/scripts/build-art.py"
            --src "${RUNEHOLD_ART_SRC}" --out "${RUNEHOLD_ART_OUT}" --rsvg "${RUNEHOLD_RSVG_CONVERT}"
    DEPENDS ${RUNEHOLD_ART_INPUTS}
    COMMENT "Rasterising the pictures into the atlas"
    VERBATIM)
  add_custom_target(runehold_art ALL DEPENDS "${RUNEHOLD_ART_OUT}/atlas.json")
else()
  add_custom_target(runehold_art
    COMMAND ${CMAKE_COMMAND} -E echo "runehold_art: needs python3 and rsvg-convert (scripts/install-deps.sh installs librsvg2-bin)"
    COMMAND ${CMAKE_COMMAND} -E false)
  message(WARNING "rsvg-convert or python3 not found: the picture atlas is not built (scripts/install-deps.sh)")
endif()
