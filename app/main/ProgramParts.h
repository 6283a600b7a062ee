#pragma once
// What the program installs before its application starts: the effect classes, the flow-field
// passes, the online services and the panels above the main component. Once per process; a test
// that runs the program's window in its own process calls it as the program's main() does.
void installProgramParts();
