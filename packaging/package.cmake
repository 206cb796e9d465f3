# The Debian package (./quads package, from the release build): the game as /usr/games/quad-rescue,
# its levels and assets under share/quad-rescue (found at run time beside the executable's prefix),
# a desktop entry, the icon in three hicolor sizes, the man page and the copyright file.

# The icon is drawn by our own tool; the man page is gzipped as Debian keeps them.
add_executable(quad_icon packaging/icon.cpp)
target_link_libraries(quad_icon PRIVATE PkgConfig::SDL)
set(QUADS_ICON_SIZES 64 128 256)
set(QUADS_ICON_DIR ${CMAKE_BINARY_DIR}/packaging/icons)
set(QUADS_ICONS)
foreach(size IN LISTS QUADS_ICON_SIZES)
  list(APPEND QUADS_ICONS ${QUADS_ICON_DIR}/${size}/quad-rescue.png)
endforeach()
add_custom_command(OUTPUT ${QUADS_ICONS}
                   COMMAND quad_icon ${QUADS_ICON_DIR} ${QUADS_ICON_SIZES}
                   DEPENDS quad_icon
                   COMMENT "Drawing the icon" VERBATIM)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
set(QUADS_MAN_PAGE ${CMAKE_BINARY_DIR}/packaging/quad-rescue.6.gz)
add_custom_command(OUTPUT ${QUADS_MAN_PAGE}
                   COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${CMAKE_SOURCE_DIR}/packaging/quad-rescue.6 ${QUADS_MAN_PAGE}
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/quad-rescue.6
                   COMMENT "Compressing the man page" VERBATIM)
add_custom_target(package_data ALL DEPENDS ${QUADS_ICONS} ${QUADS_MAN_PAGE})

# The executable keeps the build's name, quads; installed it is quad-rescue, stripped. The window
# front-end it loads for play and shot goes to lib/quad-rescue, where the executable looks for it.
install(PROGRAMS $<TARGET_FILE:quads> DESTINATION games RENAME quad-rescue)
install(FILES $<TARGET_FILE:quads_window> DESTINATION lib/quad-rescue)
install(CODE "set(QUADS_STRIP \"${CMAKE_STRIP}\")")
install(CODE [[
  foreach(file games/quad-rescue lib/quad-rescue/quads-window.so)
    execute_process(COMMAND "${QUADS_STRIP}" --strip-unneeded --remove-section=.comment --remove-section=.note
                            "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${file}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
]])
install(DIRECTORY ${CMAKE_SOURCE_DIR}/levels/ DESTINATION share/quad-rescue/levels FILES_MATCHING PATTERN "*.json")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/quad-rescue/assets)
install(FILES packaging/quad-rescue.desktop DESTINATION share/applications)
foreach(size IN LISTS QUADS_ICON_SIZES)
  install(FILES ${QUADS_ICON_DIR}/${size}/quad-rescue.png DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${QUADS_MAN_PAGE} DESTINATION share/man/man6)
install(FILES packaging/copyright DESTINATION share/doc/quad-rescue)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quad-rescue)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quad Rescue team")
set(CPACK_PACKAGE_CONTACT "Quad Rescue team")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quad Rescue team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "story-driven 2D physics puzzle-platformer")
set(CPACK_PACKAGE_DESCRIPTION
    "Four coloured square heroes, the quads, each with its own jump and abilities, work together\n\
through fifteen levels of films, mirrors, water, spikes, crushers, elevators, moving platforms,\n\
buttons and the triangular Tris. Keyboard, mouse, touch and gamepad.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Box2D, SDL2 and its libraries come from dpkg-shlibdeps; the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
