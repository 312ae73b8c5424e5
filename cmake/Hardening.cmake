# Debian's hardening for the native programs: checked string and memory calls where the
# optimiser can see buffer sizes, a guarded stack, and a relocation table made read-only at start
# (every symbol bound then). The sanitizer build has its own checks.
if(NOT WIN32 AND NOT VELANTO_SANITIZE)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2> -fstack-protector-strong)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
