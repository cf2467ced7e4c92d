# ICU checks the culture table; it is a test-only dependency and the test skips without it.
find_package(ICU QUIET COMPONENTS uc i18n)
if(ICU_FOUND)
  target_link_libraries(${target} PRIVATE ICU::uc ICU::i18n)
  target_compile_definitions(${target} PRIVATE RUNEHOLD_HAVE_ICU=1)
endif()
