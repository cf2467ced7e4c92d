# The SHA kernels are checked against the library the rest of Crypto.cpp uses.
target_link_libraries(${target} PRIVATE runehold::mbedtls)
