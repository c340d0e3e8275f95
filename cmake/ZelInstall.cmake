# Installing the game: `cmake --install build --prefix P` puts the program in P/bin, its content
# (the authored assets plus the generated index) in P/share/zel/assets, where the program looks
# first, and the desktop entry, icons and manual page where desktops look for them.
# `cpack --config build/CPackConfig.cmake` makes a Debian package of the same tree.
include(GNUInstallDirs)

install(TARGETS zel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The video plugin, which the installed program looks for in PREFIX/lib/zel.
install(TARGETS zel_video LIBRARY DESTINATION lib/zel)
# The notices of the libraries linked into the program.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/credits.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zel)
if(ZEL_SHARED_LIBS)
  # The sanitizer builds link our libraries as shared objects: they go with the program.
  get_property(zel_libs GLOBAL PROPERTY ZEL_LIBRARY_TARGETS)
  install(TARGETS ${zel_libs} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/zel)
endif()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zel/assets)
install(DIRECTORY ${ZEL_GENERATED_ASSETS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zel/assets)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Raster icons at the sizes desktops ask for, drawn from the same vector art.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(icon_outputs "")
  foreach(size 16 32 48 64 128 256 512)
    set(out ${CMAKE_BINARY_DIR}/icons/${size}x${size}/zel.png)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${CMAKE_SOURCE_DIR}/packaging/zel.svg -o ${out}
      DEPENDS ${CMAKE_SOURCE_DIR}/packaging/zel.svg VERBATIM)
    list(APPEND icon_outputs ${out})
    install(FILES ${out} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(zel_icons ALL DEPENDS ${icon_outputs})
else()
  message(STATUS "rsvg-convert not found: only the scalable icon is installed")
endif()

# The manual page is the program's own --help, laid out by help2man.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man ${CMAKE_BINARY_DIR}/man/zel.6)
  add_custom_command(OUTPUT ${man}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${HELP2MAN} --no-info --section=6 --source=Zel
            "--name=a one-touch downhill racing game" -o ${man} $<TARGET_FILE:zel>
    DEPENDS zel VERBATIM)
  add_custom_target(zel_man ALL DEPENDS ${man})
  install(FILES ${man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "help2man not found: no manual page")
endif()

set(CPACK_PACKAGE_NAME zel)
set(CPACK_PACKAGE_VENDOR "Zel developers")
set(CPACK_PACKAGE_CONTACT "Zel developers <dev@zel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "One-touch downhill racing game")
set(CPACK_PACKAGE_DESCRIPTION
    "Walk, roll, jump and glide down a track of road sections against three computer runners;\
 a campaign of levels, lands to build, a shop of heroes and a daily reward around the races.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked: the software GL driver for machines without one, the
# font the screens are set in, SDL (with the first window), libcurl (with the first transfer) and
# OpenAL (when sound starts).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libgl1-mesa-dri, fonts-dejavu-core, libsdl2-2.0-0 (>= 2.0.18), libcurl4 (>= 7.85.0), libopenal1 (>= 1.19)")
include(CPack)
