# The page of the browser build: cargame.js, .wasm and .data (the content and
# the fonts, packed with --preload-file where the game looks for them) beside
# our own index.html and loader, in build/web/site; any static web server can
# serve the folder.
set(web_site ${CMAKE_BINARY_DIR}/site)
set_target_properties(cargame PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${web_site})
# The three faces engine/ui/ui_fonts.h names, where it looks for them.
set(web_font_folder /usr/share/fonts/truetype/dejavu)
set(web_fonts "")
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSans-Oblique.ttf)
  string(APPEND web_fonts "--preload-file ${web_font_folder}/${face}@${web_font_folder}/${face}\n")
endforeach()
# Through a response file: these flags hold '$', which the build tools would
# otherwise have the shell expand.
set(web_link_flags ${CMAKE_BINARY_DIR}/web_link_flags.rsp)
file(WRITE ${web_link_flags} "\
-sMIN_WEBGL_VERSION=2
-sMAX_WEBGL_VERSION=2
-sALLOW_MEMORY_GROWTH=1
-sINITIAL_MEMORY=134217728
-sFORCE_FILESYSTEM=1
-lidbfs.js
-sEXPORTED_RUNTIME_METHODS=['FS','ENV','addRunDependency','removeRunDependency']
-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']
--preload-file ${CMAKE_SOURCE_DIR}/content@/content
${web_fonts}")
target_link_options(cargame PRIVATE @${web_link_flags})
# The packed content is made at link time: a changed file links again.
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET cargame APPEND PROPERTY LINK_DEPENDS ${web_link_flags} ${web_content})

set(web_page_files ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/loader.js)
add_custom_target(cargame_site ALL
  COMMAND ${CMAKE_COMMAND} -E copy ${web_page_files} ${web_site}
  DEPENDS cargame ${web_page_files}
  COMMENT "The page in ${web_site}")
