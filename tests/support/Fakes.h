#pragma once

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/Printers.h"
#include "common/Prompt.h"
#include "common/Services.h"
#include "common/Shell.h"

#include <QList>
#include <QMap>
#include <deque>
#include <functional>

namespace rs::test {

// Records every message and answers from a queue; an empty queue answers the first button
// of the box (Ok or Yes).
class ScriptedPrompt final : public Prompt {
public:
    MsgAnswer message(const Message& msg) override;
    std::optional<QString> input(const QString& title, const QString& label, const QString& initial) override;
    // Masked input boxes: recorded apart from plain ones, answered from passwords (empty: cancel).
    std::optional<QString> password(const QString& title, const QString& label) override;
    void beep() override { ++beeps; }

    void answer(MsgAnswer a) { answers.push_back(a); }
    void answerInput(std::optional<QString> text) { inputs.push_back(std::move(text)); }
    // Runs before a message returns, e.g. to check the screen while the box is "up".
    std::function<void(const Message&)> onMessage;

    QList<Message> messages;
    QStringList inputTitles;
    QStringList passwordLabels;
    std::deque<std::optional<QString>> passwords;
    std::deque<MsgAnswer> answers;
    std::deque<std::optional<QString>> inputs;
    int beeps = 0;
};

// Answers file dialogs from queues and keeps every request.
class ScriptedFileDialogs final : public FileDialogs {
public:
    std::optional<QString> openFile(const FileDialogRequest& req) override;
    std::optional<QStringList> openFiles(const FileDialogRequest& req) override;
    std::optional<QString> saveFile(const FileDialogRequest& req) override;
    std::optional<QString> folder(const FileDialogRequest& req) override;

    // nullopt: the user cancels.
    void answer(std::optional<QString> path) { answers.push_back(std::move(path)); }

    QList<FileDialogRequest> requests;
    std::deque<std::optional<QString>> answers;
    std::deque<std::optional<QStringList>> multiAnswers;

private:
    std::optional<QString> next(const FileDialogRequest& req);
};

class RecordingShell final : public Shell {
public:
    bool openUrl(const QString& url) override;
    bool openFile(const QString& path) override;
    bool startProgram(const QString& program, const QStringList& args) override;

    QStringList urls, files, programs;
    bool result = true;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime t = QDateTime(QDate(2003, 1, 5), QTime(15, 7))) : time(std::move(t)) {}
    QDateTime now() const override { return time; }
    QDateTime time;
};

class FakePrinters final : public Printers {
public:
    QStringList devices() const override { return list; }
    QString defaultDevice() const override { return defaultName; }
    PrinterId describe(const QString& device) const override;
    bool supportsPaperSize(const QString& device, int code) const override;

    QStringList list;
    QString defaultName;
    QMap<QString, PrinterId> ids;
    QList<int> paperCodes{1, 5, 9};
};

// Runs no event loop: each window shown is recorded by its objectName, then the next scripted
// step (or onRun, when the script is empty) acts on it and gives the result. With neither, the
// window is rejected, as if closed at once.
class ScriptedDialogs final : public Dialogs {
public:
    int run(QDialog& dialog) override;

    using Step = std::function<int(QDialog&)>;
    void script(Step step) { steps.push_back(std::move(step)); }

    QStringList shown;
    std::deque<Step> steps;
    Step onRun;
};

// One of each fake, handed out as a Services bundle.
struct FakeServices {
    ScriptedPrompt prompt;
    ScriptedFileDialogs files;
    RecordingShell shell;
    FixedClock clock;
    FakePrinters printers;
    ScriptedDialogs dialogs;
    Services services() { return Services{&prompt, &files, &shell, &clock, &printers, &dialogs}; }
};

} // namespace rs::test
