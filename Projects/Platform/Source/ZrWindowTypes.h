#pragma once

#include <cstdint>

// The Windows window-message types the suite's code is written against. A window handle is
// opaque and never dereferenced: it carries the id of the owning process in its upper 32 bits
// and a number unique within that process in its lower 32 bits (ZrWindowTable).

struct HWND__;
using HWND = HWND__ *;

using DWORD = uint32_t;
using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using ULONG_PTR = uintptr_t;

constexpr UINT WM_COPYDATA = 0x004A;

struct COPYDATASTRUCT
{
    ULONG_PTR dwData = 0;
    DWORD cbData = 0;
    void *lpData = nullptr;
};

// A message as a window procedure sees it; for WM_COPYDATA, wParam is the sending window
// (0 here) and lParam points to a COPYDATASTRUCT that lives while the message is handled.
struct MSG
{
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
};

static_assert(sizeof(void *) == 8, "window handles carry a process id and a number");
