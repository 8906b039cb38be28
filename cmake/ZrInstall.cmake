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
# Called once every target exists: installs the programs and adds the target setup-package, which
# writes build/setup-package/ (staged trees in build/setup-package-stage/) whenever a program, a
# script or a file the package holds has changed. A test build makes it as part of the build; the
# CTest fixture SetupPackage makes it only where it is missing.
function(zr_add_setup_package)
    zr_install_target(instsvc DESTINATION Firebird_3_0)
    if(TARGET ZrAddOn)
        zr_install_target(ZrAddOn)
    endif()
    if(TARGET CorvellaInstaller)
        zr_install_target(CorvellaInstaller NAMES uninstall WorkstationSetup)
    endif()

    set(out ${CMAKE_BINARY_DIR}/setup-package)
    set(script ${CMAKE_SOURCE_DIR}/scripts/make-setup-package.sh)
    set(command ${CMAKE_COMMAND} -E env
        BUILD_DIR=${CMAKE_BINARY_DIR}
        STAGE_DIR=${CMAKE_BINARY_DIR}/setup-package-stage)
    get_property(depends GLOBAL PROPERTY ZR_INSTALLED_TARGETS)
    # The sample plug-ins of Import/Plug-ins are written by this tool.
    if(TARGET plugin-export)
        list(APPEND depends plugin-export)
    endif()
    file(GLOB inputs CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/Projects/TestSupport/sql/*.sql
        ${CMAKE_SOURCE_DIR}/tools/plugin-export/samples/*)
    list(APPEND depends ${inputs} ${script}
        ${CMAKE_SOURCE_DIR}/scripts/firebird-embedded.sh
        ${CMAKE_SOURCE_DIR}/scripts/make-sample-plugins.sh
        ${CMAKE_SOURCE_DIR}/scripts/pack-setup-data.py)
    if(EXISTS /etc/firebird/3.0/firebird.conf)
        list(APPEND depends /etc/firebird/3.0/firebird.conf)
    endif()
    set(outputs ${out}/Setup.dat ${out}/Setup.md5 ${out}/Setup.ini)
    add_custom_command(OUTPUT ${outputs}
        COMMAND ${command} ${script} ${out}
        DEPENDS ${depends}
        COMMENT "Making the setup package"
        VERBATIM)
    if(ZR_BUILD_TESTS)
        add_custom_target(setup-package ALL DEPENDS ${outputs})
        # The build made the package; the fixture makes it only where it is missing (a build of
        # some targets only), and never through the build tool, which could relink libraries that
        # running tests have loaded.
        add_test(NAME SetupPackage.build
            COMMAND ${command} bash -c "[[ -f $1/Setup.dat && -f $1/Setup.ini ]] || exec \"$0\" \"$1\""
                ${script} ${out})
        set_tests_properties(SetupPackage.build PROPERTIES FIXTURES_SETUP SetupPackage TIMEOUT 600)
    else()
        add_custom_target(setup-package DEPENDS ${outputs})
    endif()
endfunction()
