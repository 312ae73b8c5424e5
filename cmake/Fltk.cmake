# Fltk::Fltk (the widgets) and Fltk::Images (with the image formats) for the native builds.
# Debian's FLTK CMake package is incomplete; fltk-config is the reliable source of flags.
find_program(FLTK_CONFIG fltk-config REQUIRED)

function(velanto_fltk_target name)
  execute_process(COMMAND ${FLTK_CONFIG} ${ARGN} --ldflags
                  OUTPUT_VARIABLE ldflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(ldflags UNIX_COMMAND "${ldflags}")
  add_library(${name} INTERFACE IMPORTED)
  set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${ldflags})
endfunction()

velanto_fltk_target(Fltk::Fltk)
velanto_fltk_target(Fltk::Images --use-images)
