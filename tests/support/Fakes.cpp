/*
 * Stands in for the prompts, file dialogs, shell, printers and modal dialogs that tests cannot
 * operate. Calls to the prompts, file dialogs, shell and modal dialogs are recorded for later
 * checks. Answers come from queues filled by the test, in call order, with a fixed fallback once a
 * queue is empty.
 */
#include "Fakes.h"

#include <QDialog>

namespace rs::test {

namespace {

// GCC 12 wrongly sees the moved-from optional<QString> as uninitialised here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The next scripted answer, or fallback when the script has run out.
template <typename T, typename F> T takeNext(std::deque<T>& queue, F fallback)
{
    if (queue.empty())
        return fallback;
    // Moved out before pop_front() destroys the element.
    T next = std::move(queue.front());
    queue.pop_front();
    return next;
}

} // namespace

// onMessage runs after the message is recorded and before the queue is looked at, so the callback
// can still queue the answer to this very message.
MsgAnswer ScriptedPrompt::message(const Message& msg)
{
    messages.append(msg);
    if (onMessage)
        onMessage(msg);
    if (!answers.empty())
        return takeNext(answers, MsgAnswer::Ok);
    switch (msg.buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    // Code that repeats for as long as it gets Retry needs a queued answer to come to an end.
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    default: return MsgAnswer::Ok;
    }
}

std::optional<QString> ScriptedPrompt::input(const QString& title, const QString&, const QString& initial)
{
    inputTitles.append(title);
    // Running out of answers accepts the suggested text, whereas password() then acts as if
    // cancelled.
    return takeNext(inputs, std::optional<QString>(initial));
}

std::optional<QString> ScriptedPrompt::password(const QString&, const QString& label)
{
    passwordLabels.append(label);
    return takeNext(passwords, std::optional<QString>());
}

// Opening one file, saving and choosing a folder draw on one queue, so answers must be queued in
// call order whatever the kind. openFiles() has its own queue but shares the request list.
std::optional<QString> ScriptedFileDialogs::next(const FileDialogRequest& req)
{
    requests.append(req);
    return takeNext(answers, std::optional<QString>());
}

std::optional<QString> ScriptedFileDialogs::openFile(const FileDialogRequest& req) { return next(req); }
std::optional<QString> ScriptedFileDialogs::saveFile(const FileDialogRequest& req) { return next(req); }
std::optional<QString> ScriptedFileDialogs::folder(const FileDialogRequest& req) { return next(req); }

std::optional<QStringList> ScriptedFileDialogs::openFiles(const FileDialogRequest& req)
{
    requests.append(req);
    return takeNext(multiAnswers, std::optional<QStringList>());
}

bool RecordingShell::openUrl(const QString& url)
{
    urls.append(url);
    return result;
}

bool RecordingShell::openFile(const QString& path)
{
    files.append(path);
    return result;
}

bool RecordingShell::startProgram(const QString& program, const QStringList& args)
{
    programs.append(args.isEmpty() ? program : program + QLatin1Char(' ') + args.join(QLatin1Char(' ')));
    return result;
}

PrinterId FakePrinters::describe(const QString& device) const
{
    // An entry in ids wins over list; a device in neither gets an empty PrinterId.
    if (ids.contains(device))
        return ids.value(device);
    if (list.contains(device))
        return PrinterId{device, QStringLiteral("winspool"), QStringLiteral("LPT1:")};
    return {};
}

bool FakePrinters::supportsPaperSize(const QString& device, int code) const
{
    return list.contains(device) && paperCodes.contains(code);
}

int ScriptedDialogs::run(QDialog& dialog)
{
    shown << dialog.objectName();
    if (!steps.empty()) {
        // Taken off the queue before it runs, so a step that opens another dialog gets the next
        // step and not itself. onRun is not called for a dialog handled here.
        Step step = std::move(steps.front());
        steps.pop_front();
        return step(dialog);
    }
    if (onRun)
        return onRun(dialog);
    return QDialog::Rejected;
}

} // namespace rs::test
