#pragma once

namespace rs {

class Prompt;
class FileDialogs;
class Shell;
class Clock;
class Printers;
class Dialogs;

// The seams to the outside world, handed to whatever needs them. Production fills them with
// the real dialogs, shell and printers (common/ui/DesktopServices); tests with scripted fakes.
struct Services {
    Prompt* prompt = nullptr;
    FileDialogs* files = nullptr;
    Shell* shell = nullptr;
    Clock* clock = nullptr;
    Printers* printers = nullptr;
    Dialogs* dialogs = nullptr;
};

} // namespace rs
