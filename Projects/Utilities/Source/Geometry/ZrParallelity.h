#pragma once

// Whether two directions are parallel within a tolerance.
enum ZrParallelity : int {
    NotParallel = 0,
    Parallel = 1,
    AntiParallel = 2,
};
