# Install rules: `cmake --install <build> --prefix <Program folder>` lays out the setup package's
# Program folder. Libraries and programs lie side by side (a program in a subfolder finds them one
# level up), with the run path relative to their own folder, debug info stripped and their
# "<file>.version.json" beside them.

# zr_install_target(<target> [DESTINATION <folder>] [NAMES <name> ...])
# Installs a library or program into <folder> of the prefix ("." when not given); a program given
# NAMES is installed under each of those names instead of its own.
function(zr_install_target target)
    cmake_parse_arguments(ARG "" "DESTINATION" "NAMES" ${ARGN})
    if(NOT ARG_DESTINATION)
        set(ARG_DESTINATION .)
    endif()
    set(rpath "$ORIGIN")
    if(NOT ARG_DESTINATION STREQUAL ".")
        string(REPLACE "/" ";" depth "${ARG_DESTINATION}")
        foreach(step ${depth})
            string(APPEND rpath "/..")
        endforeach()
    endif()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rpath}")
    install(TARGETS ${target}
        RUNTIME DESTINATION ${ARG_DESTINATION}
        LIBRARY DESTINATION ${ARG_DESTINATION})
    install(FILES "$<TARGET_FILE:${target}>.version.json" DESTINATION ${ARG_DESTINATION} OPTIONAL)

    set(folder "\${CMAKE_INSTALL_PREFIX}/${ARG_DESTINATION}")
    set(file "${folder}/$<TARGET_FILE_NAME:${target}>")
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug \"${file}\" COMMAND_ERROR_IS_FATAL ANY)")
    if(ARG_NAMES)
        # The installed copy, run path already rewritten, takes the given names.
        set(code "")
        foreach(name ${ARG_NAMES})
            string(APPEND code "file(COPY_FILE \"${file}\" \"${folder}/${name}\")\n"
                               "file(CHMOD \"${folder}/${name}\" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE"
                               " GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)\n")
            string(APPEND code "if(EXISTS \"${file}.version.json\")\n"
                               "    file(COPY_FILE \"${file}.version.json\" \"${folder}/${name}.version.json\")\n"
                               "endif()\n")
        endforeach()
        string(APPEND code "file(REMOVE \"${file}\" \"${file}.version.json\")\n")
        install(CODE "${code}")
    endif()
    set_property(GLOBAL APPEND PROPERTY ZR_INSTALLED_TARGETS ${target})
endfunction()

# zr_add_setup_package()
# Called once every target exists: installs the programs, adds the target setup-package, which
# writes build/setup-package/ (staged trees in build/setup-package-stage/), and the CTest fixture
# SetupPackage, which builds the package once for the tests that need it.
function(zr_add_setup_package)
    zr_install_target(instsvc DESTINATION Firebird_3_0)
    if(TARGET CorvellaInstaller)
        zr_install_target(CorvellaInstaller NAMES uninstall WorkstationSetup)
    endif()

    set(command ${CMAKE_COMMAND} -E env
        BUILD_DIR=${CMAKE_BINARY_DIR}
        STAGE_DIR=${CMAKE_BINARY_DIR}/setup-package-stage
        ${CMAKE_SOURCE_DIR}/scripts/make-setup-package.sh ${CMAKE_BINARY_DIR}/setup-package)
    add_custom_target(setup-package COMMAND ${command} USES_TERMINAL VERBATIM)
    get_property(targets GLOBAL PROPERTY ZR_INSTALLED_TARGETS)
    add_dependencies(setup-package ${targets})
    if(ZR_BUILD_TESTS)
        add_test(NAME SetupPackage.build COMMAND ${command})
        set_tests_properties(SetupPackage.build PROPERTIES FIXTURES_SETUP SetupPackage TIMEOUT 600)
    endif()
endfunction()
