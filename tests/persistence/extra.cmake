# The preference store is checked against OpenSSL, an implementation of the same algorithms of its own.
# Test-only: nothing else links it.
if(NOT RUNEHOLD_WEB)
  find_package(OpenSSL REQUIRED COMPONENTS Crypto)
  target_link_libraries(${target} PRIVATE OpenSSL::Crypto)
  target_compile_definitions(${target} PRIVATE RUNEHOLD_TEST_OPENSSL=1)
  find_program(RUNEHOLD_OPENSSL_COMMAND openssl)
  if(RUNEHOLD_OPENSSL_COMMAND)
    target_compile_definitions(${target} PRIVATE RUNEHOLD_OPENSSL_COMMAND="${RUNEHOLD_OPENSSL_COMMAND}")
  endif()
  # The save tool is run as a program too, when it is built.
  if(TARGET runehold-save)
    add_dependencies(${target} runehold-save)
    target_compile_definitions(${target} PRIVATE RUNEHOLD_SAVE_TOOL="$<TARGET_FILE:runehold-save>")
  endif()
endif()
