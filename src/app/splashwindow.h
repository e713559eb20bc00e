#pragma once

// The start-up picture: a borderless 249 × 107 window centred on the screen with the application
// icon, the product name and the version, shown for 1.2 seconds. Skipped when the environment
// variable KELVARO_NO_SPLASH is set or on the offscreen platform (tests, screenshots of the window
// alone).
void ShowSplash();
// True when ShowSplash would show nothing.
bool SplashSkipped();
