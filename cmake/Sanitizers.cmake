# Address and undefined-behaviour sanitizers for the whole tree, when asked for.
option(KWIRP_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(KWIRP_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
