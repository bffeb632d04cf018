#pragma once

class QDialog;

namespace rs {

// Runs a window modally and returns its result (QDialog::Accepted, Rejected or a done() code).
// Every modal window of the three programs is shown through here, so tests can script what the
// user does in it and inspect the window before and after, without a nested event loop.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual int run(QDialog& dialog) = 0;
};

} // namespace rs
