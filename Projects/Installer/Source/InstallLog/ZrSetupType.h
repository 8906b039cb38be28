#pragma once

// What one run of the installer does, picked from its own file name; stored as its number.
enum ZrSetupType : int {
    stInstall = 0,
    stUninstall = 1,
    stUpdate = 2,
    stUpgrade = 3,
    stWorkstationsInstall = 4,
    stWorkstationUninstall = 5,
    stWorkstationUpdate = 6,
    stUnknownType = 7,
};
