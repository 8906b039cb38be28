#pragma once

// A foreign host written in C: it loads the core library by path and calls its bare exported
// names, as a host of the older product generation does. Every function returns -1 when the
// library or a name could not be found.
#ifdef __cplusplus
extern "C" {
#endif

int zrHostOpen(const char *libraryPath);
const char *zrHostError(void);

unsigned int zrHostRegisterForm(unsigned int *form);
unsigned int zrHostLastActivatedId(void);
int zrHostFormEvent(const char *name, unsigned int handleId);
int zrHostFormForId(unsigned int handleId, unsigned int **form);

int zrHostWindowCount(void);
int zrHostListWindows(char **titles, int *windowIds, int *windowTypes, int capacity);
long long zrHostWindowCall(const char *name, unsigned int windowId);

int zrHostSwitcherCall(const char *name);
int zrHostSwitcherIsActive(void);
int zrHostSwitcherKey(int type, int key, int modifiers);
int zrHostSwitcherWindowsKey(unsigned int message, unsigned long long virtualKey);

#ifdef __cplusplus
}
#endif
