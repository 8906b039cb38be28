#pragma once

// The captions of the wizard's Next button.
enum NextButtonTyp : int {
    nbNext = 0, // "&Next >"
    nbInstall = 1,
    nbFinish = 2,
    nbSave = 3,
    nbUpdate = 4,
    nbBackup = 5,
    nbRestore = 6,
    nbConvert = 7,
};
