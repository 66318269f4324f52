# vrl_add_version_note(target): gives a program of ours an ELF note "VRL" (type 1) holding the
# 52-byte fixed version block of the project version, which vrl::readFixedFileInfo reads.
set(VRL_VERSION_NOTE_TEMPLATE "${CMAKE_CURRENT_LIST_DIR}/versionnote.cpp.in")

function(vrl_add_version_note target)
  foreach(part MAJOR MINOR PATCH TWEAK)
    set(VRL_NOTE_${part} "${PROJECT_VERSION_${part}}")
    if(VRL_NOTE_${part} STREQUAL "")
      set(VRL_NOTE_${part} 0)
    endif()
  endforeach()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_versionnote.cpp")
  configure_file("${VRL_VERSION_NOTE_TEMPLATE}" "${out}" @ONLY)
  target_sources(${target} PRIVATE "${out}")
endfunction()
