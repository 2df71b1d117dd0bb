#pragma once

// Makes "Tahoma", the font every view draws with, available: loads the Tahoma that fonts-wine
// installs without registering it, and otherwise lets "Tahoma" fall back to "DejaVu Sans".
// Safe to call more than once; needs a QGuiApplication.
void LoadBundledFonts();
