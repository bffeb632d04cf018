#pragma once

#include <QString>
#include <optional>

namespace rs {

// Message boxes and input boxes. Every text a user reads in a box goes through here,
// so tests can script the answers and check the exact icon, title and text.
enum class MsgIcon { None, Information, Warning, Critical, Question };

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message {
    MsgIcon icon = MsgIcon::None;
    QString title;
    QString text;
    MsgButtons buttons = MsgButtons::Ok;
};

class Prompt {
public:
    virtual ~Prompt() = default;
    // Shows the box modally and returns the button pressed.
    virtual MsgAnswer message(const Message& msg) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& title, const QString& label, const QString& initial) = 0;
    // An input box that does not show what is typed; nullopt when cancelled. A prompt without
    // its own masked box refuses rather than echo a password.
    virtual std::optional<QString> password(const QString& title, const QString& label)
    {
        Q_UNUSED(title);
        Q_UNUSED(label);
        return std::nullopt;
    }
    virtual void beep() = 0;

    MsgAnswer show(MsgIcon icon, const QString& title, const QString& text, MsgButtons buttons = MsgButtons::Ok)
    {
        return message(Message{icon, title, text, buttons});
    }
};

// "\r\n": the line break used inside message texts.
inline const QString crlf = QStringLiteral("\r\n");

} // namespace rs
