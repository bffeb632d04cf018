#include "Fakes.h"

namespace rs::test {

MsgAnswer ScriptedPrompt::message(const Message& msg)
{
    messages.append(msg);
    if (onMessage)
        onMessage(msg);
    if (!answers.empty()) {
        const MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    switch (msg.buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    default: return MsgAnswer::Ok;
    }
}

std::optional<QString> ScriptedPrompt::input(const QString& title, const QString&, const QString& initial)
{
    inputTitles.append(title);
    if (inputs.empty())
        return initial;
    auto a = inputs.front();
    inputs.pop_front();
    return a;
}

std::optional<QString> ScriptedFileDialogs::next(const FileDialogRequest& req)
{
    requests.append(req);
    if (answers.empty())
        return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> ScriptedFileDialogs::openFile(const FileDialogRequest& req) { return next(req); }
std::optional<QString> ScriptedFileDialogs::saveFile(const FileDialogRequest& req) { return next(req); }
std::optional<QString> ScriptedFileDialogs::folder(const FileDialogRequest& req) { return next(req); }

std::optional<QStringList> ScriptedFileDialogs::openFiles(const FileDialogRequest& req)
{
    requests.append(req);
    if (multiAnswers.empty())
        return std::nullopt;
    auto a = multiAnswers.front();
    multiAnswers.pop_front();
    return a;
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

} // namespace rs::test
