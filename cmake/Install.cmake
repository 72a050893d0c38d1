# Where `cmake --install` puts the game: the program in bin/, its data in share/crumple/ (the
# program looks there, beside its own bin/, so a moved prefix keeps working), and what desktops
# and software centres read: the desktop entry, the icons, the AppStream metadata and the manual
# page. A browser build ships its page instead.
if(EMSCRIPTEN)
  return()
endif()

# The public home of the project: the metadata's homepage and the base of its screenshots'
# addresses (docs/ holds the pictures).
set(CRUMPLE_HOMEPAGE "https://crumple.example.org" CACHE STRING
  "The project's home page, where its docs/ pictures are published")
set(CRUMPLE_APP_ID "org.example.Crumple")

configure_file(packaging/${CRUMPLE_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${CRUMPLE_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/crumple.6.in ${CMAKE_BINARY_DIR}/packaging/crumple.6 @ONLY)

# bin/ and share/ are fixed, not GNUInstallDirs': the program finds its data through ../share.
install(TARGETS crumple RUNTIME DESTINATION bin)
install(DIRECTORY assets/ DESTINATION share/crumple)
install(FILES packaging/${CRUMPLE_APP_ID}.desktop DESTINATION share/applications)
install(DIRECTORY packaging/icons/hicolor DESTINATION share/icons)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${CRUMPLE_APP_ID}.metainfo.xml
  DESTINATION share/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/packaging/crumple.6 DESTINATION share/man/man6)
