#pragma once

#include "reports/PageEngine.h"

namespace rs {

// Prints the engine's pages on a real printer queue through QPrinter, at the engine's paper
// size, orientation, copies, collation and duplex.
class PrinterOutput final : public PageOutput {
public:
    DeviceCapabilities capabilities(const QString& device) const override;
    bool print(const PageEngine& engine, int from, int to) override;
};

class Dialogs;

// The system printer and page setup dialogs, run through the Dialogs seam, writing the choices
// back to the engine.
class QtPageSetupDialogs final : public PageSetupDialogs {
public:
    explicit QtPageSetupDialogs(Dialogs& dialogs, QWidget* parent = nullptr) : m_dialogs(dialogs), m_parent(parent) {}
    bool printerSetup(PageEngine& engine) override;
    bool pageSetup(PageEngine& engine) override;

private:
    Dialogs& m_dialogs;
    QWidget* m_parent;
};

} // namespace rs
