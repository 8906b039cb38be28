#pragma once

// How a filter's "containing" conditions compare.
enum ZrSqlSearchMode : int {
    SearchContaining = 0,
    SearchStartingWith = 1,
    SearchLike = 2
};
