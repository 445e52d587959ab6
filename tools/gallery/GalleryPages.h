#pragma once
// One function per group of pages; main() calls each once per language. A screen adds its own
// file beside this one and one line here and in main().

void renderControls();
void renderPalette();
void renderImages();
void renderCells();
void renderPopups();
void renderSettings();
void renderAccount();
void renderPairing();
void renderMainScreen();
void renderAppChooser();
void renderKeyboard();
