# The installed layout on Debian: the saver as a hack where xscreensaver looks for hacks, its
# options for xscreensaver's settings, a desktop entry for xfce4 and mate screen savers, the
# tools in the command path with the runtimes and decoder libraries they pack, and man pages.
set(HACK_DIR libexec/xscreensaver)
set(PACKING_DIR lib/vandrisaver)

# The stripped release runtime is the hack, and what the packer copies into new savers.
install(PROGRAMS ${RELEASE_RUNTIME_DIR}/vandrisaver DESTINATION ${HACK_DIR})
install(PROGRAMS ${RELEASE_RUNTIME_DIR}/vandrisaver DESTINATION ${PACKING_DIR})
install(TARGETS mpegdll LIBRARY DESTINATION ${PACKING_DIR})
install(TARGETS vandri-pack vandri-info RUNTIME DESTINATION bin)
# The hack in the command path too, for folder shows and --help from a terminal.
file(CREATE_LINK ../${HACK_DIR}/vandrisaver ${CMAKE_BINARY_DIR}/vandrisaver-link SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/vandrisaver-link DESTINATION bin RENAME vandrisaver)
if(TARGET vandri-frame)
  install(TARGETS vandri-frame RUNTIME DESTINATION bin)
endif()

# Where the Windows builds exist, their runtime and decoder library too, so that savers for
# Windows can be made here.
set(WINDOWS_BUILDS "" CACHE STRING "Windows build folders (win64, win32) whose runtimes to install")
foreach(build ${WINDOWS_BUILDS})
  get_filename_component(flavour ${build} NAME)
  string(REGEX REPLACE "^build-" "" flavour ${flavour})
  if(EXISTS ${build}/runtime/vandrisaver.scr AND EXISTS ${build}/mpegdll.dll)
    install(FILES ${build}/runtime/vandrisaver.scr ${build}/mpegdll.dll
            DESTINATION ${PACKING_DIR}/${flavour})
  else()
    message(WARNING "${build} holds no Windows runtime: not installed")
  endif()
endforeach()

set(SOURCE_DATA ${PROJECT_SOURCE_DIR}/tools/xscreensaver)
install(FILES ${SOURCE_DATA}/vandrisaver.xml DESTINATION share/xscreensaver/config)
install(FILES ${SOURCE_DATA}/vandrisaver.desktop DESTINATION share/applications/screensavers)

# Man pages carry the version and are compressed, as Debian keeps them.
find_program(GZIP gzip REQUIRED)
set(MAN_PAGES vandrisaver.6 vandri-pack.1 vandri-info.1 vandri-frame.1)
set(MAN_OUTPUTS)
foreach(page ${MAN_PAGES})
  string(REGEX REPLACE ".*\\." "" section ${page})
  set(VERSION ${PROJECT_VERSION})
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND ${GZIP} -9nkf ${CMAKE_BINARY_DIR}/man/${page}
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page} VERBATIM)
  list(APPEND MAN_OUTPUTS ${CMAKE_BINARY_DIR}/man/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION share/man/man${section})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${MAN_OUTPUTS})
