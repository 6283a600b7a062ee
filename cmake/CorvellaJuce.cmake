# JUCE from Debian, compiled once into one static library (corvella_juce) that the
# application, the host tools and every test link, so no target recompiles the toolkit.
find_package(JUCE CONFIG REQUIRED)

add_library(corvella_juce STATIC)
target_link_libraries(corvella_juce
  PRIVATE
    juce::juce_core
    juce::juce_data_structures
    juce::juce_events
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
  PUBLIC
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags)

set(CORVELLA_JUCE_DEFINITIONS
  JUCE_STANDALONE_APPLICATION=1
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_USE_CURL=0
  JUCE_WEB_BROWSER=0
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_INCLUDE_ZLIB_CODE=0
  JUCE_INCLUDE_PNGLIB_CODE=0
  JUCE_INCLUDE_JPEGLIB_CODE=0
  JUCE_USE_XRANDR=1
  JUCE_USE_XINERAMA=1
  JUCE_USE_XCURSOR=1)
target_compile_definitions(corvella_juce PUBLIC ${CORVELLA_JUCE_DEFINITIONS})

# The module targets are INTERFACE libraries that add their sources to whoever links
# them; pass on only their include paths and module-availability definitions.
target_compile_definitions(corvella_juce INTERFACE
  $<TARGET_PROPERTY:corvella_juce,COMPILE_DEFINITIONS>)
target_include_directories(corvella_juce INTERFACE
  $<TARGET_PROPERTY:corvella_juce,INCLUDE_DIRECTORIES>)

target_include_directories(corvella_juce PUBLIC ${ZLIB_INCLUDE_DIRS} ${PNG_INCLUDE_DIRS} ${JPEG_INCLUDE_DIRS})
target_link_libraries(corvella_juce PUBLIC
  ZLIB::ZLIB PNG::PNG JPEG::JPEG
  PkgConfig::FREETYPE PkgConfig::FONTCONFIG
  Threads::Threads ${CMAKE_DL_LIBS} rt)
# The toolkit's warnings are not ours to fix.
target_compile_options(corvella_juce PRIVATE -w)
