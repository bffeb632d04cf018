#pragma once

#include "Fakes.h"
#include "TempFolder.h"
#include "app/AppContext.h"
#include "app/frmSplash.h"
#include "app/frmVideoDB.h"
#include "common/ProcessState.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace rs::test {

class FakeColorDepth final : public ColorDepth {
public:
    int ColorBits() const override { return bits; }
    int bits = 24;
};

// A program folder with a settings file, a per-user store and a lock of the test's own, fake
// services, and the main window built over them. Modal dialogs are not run: the scripted Dialogs seam records
// them and calls onModal, which may press their buttons.
class AppTest : public ::testing::Test {
protected:
    AppTest();
    ~AppTest() override;

    // Settings file: the shipped sections, no tip at start-up, no autoload.
    void writeSettings(const QString& extraPrefs = QString(), const QString& files = QString());
    // The build's help pages, copied into the program folder (the constructor does it).
    void installHelpPages();
    void setIni(const QString& section, const QString& key, const QString& value);
    QString ini(const QString& section, const QString& key) const;
    // The per-user store's value, read afresh from its file.
    QString stored(const QString& name) const;
    void store(const QString& name, const QString& value);

    frmVideoDB& build();
    // Builds the window and runs the load sequence; the result of Load().
    bool start();
    frmVideoDB& win() { return *window; }
    // Closes the main window (the unload sequence).
    void exitProgram();

    QString catalogue(const QString& name, int titles);
    QStringList messageTitles() const;

    TempFolder program;
    TempFolder home;
    ProcessState state;
    FakeServices fakes;
    FakeColorDepth depth;
    std::unique_ptr<frmSplash> splash;
    AppContext ctx;
    QStringList modalRuns;
    std::function<void(QDialog&)> onModal;
    std::unique_ptr<frmVideoDB> window;

private:
    QString m_workingFolder;
};

} // namespace rs::test
