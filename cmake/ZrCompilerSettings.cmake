# Warnings, sanitizers and the compiler cache for every target of the project.
add_compile_options(-Wall -Wextra -Wformat=2 -Wformat-security -Wno-unused-parameter)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

if(ZR_SANITIZE)
    set(ZR_SANITIZER_FLAGS -fsanitize=address,undefined -fsanitize=float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${ZR_SANITIZER_FLAGS})
    add_link_options(${ZR_SANITIZER_FLAGS})
endif()
