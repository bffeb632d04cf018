/*
 * Declares the Qt versions of the program's interfaces for prompts, file dialogs, the desktop
 * shell, dialogs and printers, and one class that owns an object of each. That class hands out a
 * bundle of pointers to them, so users of the bundle can work through the base classes. The main
 * window can be set late or changed, since the prompt and the file dialogs look at the stored
 * pointer each time they open a box.
 */
#pragma once

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/Printers.h"
#include "common/Prompt.h"
#include "common/Services.h"
#include "common/Shell.h"

class QWidget;

namespace rs {

// Production implementations of the seams: Qt's message boxes, file dialogs, desktop services
// and printer list.
class QtPrompt final : public Prompt {
public:
    explicit QtPrompt(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    MsgAnswer message(const Message& msg) override;
    std::optional<QString> input(const QString& title, const QString& label, const QString& initial) override;
    std::optional<QString> password(const QString& title, const QString& label) override;
    void beep() override;

private:
    // Not owned and may be null; it is the owner when no modal window is up, so it must stay valid
    // or be replaced through setParent.
    QWidget* m_parent;
};

class QtFileDialogs final : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    // Where the open dialog reports a name it refuses.
    void setPrompt(Prompt* prompt) { m_prompt = prompt; }
    std::optional<QString> openFile(const FileDialogRequest& req) override;
    std::optional<QStringList> openFiles(const FileDialogRequest& req) override;
    std::optional<QString> saveFile(const FileDialogRequest& req) override;
    std::optional<QString> folder(const FileDialogRequest& req) override;

private:
    QWidget* m_parent;
    // Not owned; while it is null, FileDialog refuses a missing folder without a message.
    Prompt* m_prompt = nullptr;
};

class DesktopShell final : public Shell {
public:
    bool openUrl(const QString& url) override;
    bool openFile(const QString& path) override;
    bool startProgram(const QString& program, const QStringList& args) override;
};

class QtDialogs final : public Dialogs {
public:
    int run(QDialog& dialog) override;
};

class QtPrinters final : public Printers {
public:
    QStringList devices() const override;
    QString defaultDevice() const override;
    PrinterId describe(const QString& device) const override;
    bool supportsPaperSize(const QString& device, int code) const override;
};

// Owns one of each and hands them out as a Services bundle.
class DesktopServices {
public:
    DesktopServices();
    Services services();
    void setParentWindow(QWidget* parent);

private:
    // Declared before m_files, which holds a pointer to it, so it is destroyed after it.
    QtPrompt m_prompt;
    QtFileDialogs m_files;
    DesktopShell m_shell;
    SystemClock m_clock;
    QtPrinters m_printers;
    QtDialogs m_dialogs;
};

} // namespace rs
