#pragma once

// Registers every effect class of the program with the shell's layer-class factories, so the
// effect registry can make the prototypes and saved documents can name their layers' classes.
// Call it before the application starts; calling it again changes nothing.
void registerEffectClasses();
