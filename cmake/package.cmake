# ./run package: a Debian package of the installed layout. Its dependencies come from
# dpkg-shlibdeps, run over every program and library in it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vandrisaver)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "vandrisaver developers <vandrisaver@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture slideshow screen saver with animated transitions")
set(CPACK_PACKAGE_DESCRIPTION
    "Shows pictures one after another, each change animated with one of 172 transition\n"
    "effects, with captions and background music. It runs as a hack of xscreensaver,\n"
    "xfce4-screensaver and mate-screensaver, showing the pictures folder chosen there,\n"
    "and on its own with --folder. vandri-pack makes self-contained saver files from\n"
    "folders of pictures and music, for Linux and, where included, Windows.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Captions need a font; the music plays other formats than MP3 through GStreamer's plugins.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-dejavu-core, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | xfce4-screensaver | mate-screensaver")
include(CPack)
