# Warnings, sanitizers and the compiler cache for every target of the project.
add_compile_options(-Wall -Wextra -Wformat=2 -Wformat-security -Wno-unused-parameter)

# __FILE__ and the debug information name sources relative to the source root, so that objects do
# not depend on the clone's folder and a clone elsewhere builds from the compiler cache.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)

# With precompiled headers ccache needs the sloppiness pch_defines,time_macros (added to what the
# configuring environment sets) and -fpch-preprocess.
find_program(CCACHE_PROGRAM ccache)
find_program(ZR_ENV_PROGRAM env)
if(CCACHE_PROGRAM AND ZR_ENV_PROGRAM)
    string(REPLACE "," ";" sloppiness "$ENV{CCACHE_SLOPPINESS}")
    list(APPEND sloppiness pch_defines time_macros)
    list(REMOVE_DUPLICATES sloppiness)
    string(REPLACE ";" "," sloppiness "${sloppiness}")
    set(CMAKE_C_COMPILER_LAUNCHER ${ZR_ENV_PROGRAM} CCACHE_SLOPPINESS=${sloppiness} ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
    add_compile_options(-fpch-preprocess)
endif()

# LLVM's linker links the large sanitizer builds in about half the time of the default one.
find_program(ZR_LLD_PROGRAM ld.lld)
if(ZR_LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
endif()

if(ZR_SANITIZE)
    set(ZR_SANITIZER_FLAGS -fsanitize=address,undefined -fsanitize=float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${ZR_SANITIZER_FLAGS})
    # Line tables are all that sanitizer reports need; full debug information costs build time.
    add_compile_options($<$<CONFIG:Debug>:-g1>)
    # Unoptimised, the sanitizers' checks and data grow with every inlined helper: each library
    # then carries millions of relocations that every test process applies at its start. -O1
    # keeps every check and reports stay readable.
    add_compile_options($<$<CONFIG:Debug>:-O1>)
    add_link_options(${ZR_SANITIZER_FLAGS})
    # The test build's programs are not position independent: a position-independent one applies
    # a million relocations of its sanitizer data at every start (a tenth of the start of the
    # installer's test program), and the tests start programs thousands of times.
    string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
endif()
