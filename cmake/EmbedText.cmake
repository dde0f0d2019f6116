# Compiles a text file into the program as a std::string_view constant.
#
#   ombrin_embed_text(<target> <file> <namespace> <symbol>)
#
# adds a generated source to <target> defining `extern const std::string_view
# <namespace>::<symbol>` with the file's bytes; the source is made again
# whenever the file changes.
#
# Run as a script (cmake -P) with INPUT, OUTPUT, NAMESPACE and SYMBOL set, it
# writes that source.

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${INPUT}" _hex HEX)
  string(LENGTH "${_hex}" _digits)
  math(EXPR _size "${_digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," _bytes "${_hex}")
  file(WRITE "${OUTPUT}.new"
    "// Generated from ${INPUT}; edit that file instead.\n"
    "#include <string_view>\n\n"
    "namespace ${NAMESPACE} {\n\n"
    "namespace {\n"
    "constexpr char ${SYMBOL}Bytes[${_size} + 1] = {\n    ${_bytes}'\\0'};\n"
    "}  // namespace\n\n"
    "extern const std::string_view ${SYMBOL};\n"
    "const std::string_view ${SYMBOL}(${SYMBOL}Bytes, ${_size});\n\n"
    "}  // namespace ${NAMESPACE}\n")
  file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.new")
  return()
endif()

set(_ombrin_embed_script "${CMAKE_CURRENT_LIST_FILE}")

function(ombrin_embed_text target file namespace symbol)
  get_filename_component(_input "${file}" ABSOLUTE)
  set(_output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${_output}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${_input} -DOUTPUT=${_output} -DNAMESPACE=${namespace} -DSYMBOL=${symbol}
            -P "${_ombrin_embed_script}"
    DEPENDS "${_input}" "${_ombrin_embed_script}"
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE "${_output}")
endfunction()
