#pragma once

// The installer's font faces (Poppins), registered for the test process once, so that drawings
// compared with golden images use the shipped faces and not the machine's.

// Fails the calling test when the faces cannot be registered.
void registerInstallerFonts();
