#pragma once

// Fails chosen calls that change a catalogue's files (write, truncate, sync, delete) through the
// watched layer in front of SQLite's file access, so every connection the program opens meets them.

#include <string>

namespace rs::test::faulty {

enum class Mode {
    Once,      // the chosen call fails; every later one works again
    FromThere, // the chosen call and every later one fail, as a device that went away
};

// Registers the VFS as the default (once per process).
void install();
// The call with this number (0 = the next one) fails, and so on after it as mode says.
void arm(int callsToPass, Mode mode = Mode::Once);
// No call fails any more.
void disarm();
// Whether a failure was injected since arm().
bool tripped();
// The failed call: its kind and file.
std::string trippedOn();
// How many counted calls were made since arm().
int calls();

} // namespace rs::test::faulty
