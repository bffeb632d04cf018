/*
 * Builds the wording of the program's message boxes, so that callers decide when to show one and
 * nothing here displays or changes anything. The Message results are filled in the same order:
 * icon, title, text, then the buttons that fix which answers can come back. Variable parts such as
 * a path, an address or a topic number are passed in, and the functions keep no state between
 * calls.
 */
#include "app/AppMessages.h"

namespace rs::msg {

Message alreadyRunning()
{
    return {MsgIcon::Information, QStringLiteral("PROGRAM ALREADY ACTIVE"),
            QStringLiteral("Reelshelf is already running.  Please press Ctrl-ESC ")
                + QStringLiteral("to activate the Windows 'Task Bar' (if not visible) ")
                + QStringLiteral("-OR- press Ctrl-Alt-Delete (only ONCE!) to activate '")
                + QStringLiteral("the Windows Task Manager where you can use the 'End Task' ")
                + QStringLiteral("button to terminate the copy already active."),
            MsgButtons::Ok};
}

// The path is joined on with + instead of being put through arg(), so a file name containing a
// percent sign and digits is displayed exactly as it is.
Message autoLoadFailed(const QString& path)
{
    return {MsgIcon::Information, QStringLiteral("File auto-load failed"),
            QStringLiteral("Unable to locate last file used:") + crlf + path, MsgButtons::Ok};
}

// Returns bare text, not a Message, because it has no title, icon or buttons. The two leading crlf
// push the wording down from the top of wherever the caller puts it.
QString autoLoading(const QString& fileName)
{
    return crlf + crlf + QStringLiteral("Auto-loading last file used:  ") + fileName;
}

// The count of 16 is fixed in the wording and no depth is passed in, so the text is true only for
// a display of 4 bits per pixel (2^4 = 16). Choosing between this and colors256() is up to the
// caller.
Message colorsTooLow()
{
    return {MsgIcon::Warning, QStringLiteral("Color settings too low..."),
            QStringLiteral("Your system is currently set to display only 16 colors...") + crlf + crlf
                + QStringLiteral("Reelshelf requires a color setting of AT LEAST 256 colors for ")
                + QStringLiteral("satisfactory display of text and graphics.  It is strongly ")
                + QStringLiteral("recommended that you exit the program and increase the Windows ")
                + QStringLiteral("'Display Colors' setting (high [16 bit] - or better is suggested.)"),
            MsgButtons::Ok};
}

// Worded for 8 bits per pixel (2^8 = 256). The closing question is what the Yes and No buttons
// answer, so text and buttons have to change together. The menu option is quoted by its caption
// and must stay in step with the real menu.
Message colors256()
{
    return {MsgIcon::Information, QStringLiteral("Please note..."),
            QStringLiteral("Your system is currently set to display 256 colors...") + crlf + crlf
                + QStringLiteral("If you find parts of the program's screens hard to read ")
                + QStringLiteral("you can improve their quality by UN-MARKING the 'File | ")
                + QStringLiteral("Use high-color display settings' menu option. (You can ")
                + QStringLiteral("also increase your Windows color depth setting, if you prefer.)") + crlf + crlf
                + QStringLiteral("Would you like me to lower the program's color display setting for you?"),
            MsgButtons::YesNo};
}

Message remindLater()
{
    return {MsgIcon::Question, QStringLiteral("Remind you later?"),
            QStringLiteral("If you don't plan to change the 'high-color' setting at this time ")
                + QStringLiteral("would you like me to remind you of this at your next ")
                + QStringLiteral("program startup?"),
            MsgButtons::YesNo};
}

// An Ok-only notice: it explains what the menu option does and leaves the user nothing to decide.
// It promises that a minimized window's settings are not saved, so the code that saves the window
// has to keep to that.
Message rememberMainWindow()
{
    return {MsgIcon::Information, QStringLiteral("For your information..."),
            QStringLiteral("Your main window postition and size settings will be saved ")
                + QStringLiteral("when you exit the program and restored at next startup.") + crlf + crlf
                + QStringLiteral("To revert to the program's default window size (centered ")
                + QStringLiteral("on your screen) click this menu option again to remove ")
                + QStringLiteral("the checkmark.") + crlf + crlf
                + QStringLiteral(
                    "(Note: A 'minimized' window's settings will not be saved when you exit the program.)"),
            MsgButtons::Ok};
}

// Unlike the notice for turning the option on, this one offers Cancel, since going on gives up the
// user's own window position and size.
Message confirmDefaultMainWindow()
{
    return {MsgIcon::Question, QStringLiteral("Please confirm action..."),
            QStringLiteral("The 'default' window position and size will be restored ...") + crlf + crlf
                + QStringLiteral("Please click the OK button if you want to proceed with this action."),
            MsgButtons::OkCancel};
}

Message rememberPreviewWindow()
{
    return {MsgIcon::Information, QStringLiteral("For your information..."),
            QStringLiteral("Your Print Preview window postition and size settings will be saved ")
                + QStringLiteral("the next time you display and re-size that window.") + crlf + crlf
                + QStringLiteral("To revert to the Print Preview's default window size (maximized ")
                + QStringLiteral("on your screen) click this menu option again to remove ")
                + QStringLiteral("the checkmark.") + crlf + crlf
                + QStringLiteral("(Note: A 'minimized' Print Preview window's settings will not be saved.)"),
            MsgButtons::Ok};
}

Message confirmDefaultPreviewWindow()
{
    return {MsgIcon::Question, QStringLiteral("Please confirm action..."),
            QStringLiteral("The 'default' Print Preview window position and size will be restored then next "
                           "time it is displayed...")
                + crlf + crlf + QStringLiteral("Please click the OK button if you want to confirm this action."),
            MsgButtons::OkCancel};
}

// The address comes last in the text, where the user can read it off and type it into a browser.
// Pass the same address that failed to open.
Message updatePageFailed(const QString& address)
{
    return {MsgIcon::Information, QStringLiteral("Please note..."),
            QStringLiteral("Unable to open browser or find web page...") + crlf + crlf
                + QStringLiteral("Please point your browser to: ") + address,
            MsgButtons::Ok};
}

// The number appears as given, so topic 20 reads "Help topic 20 could not be found." and the
// index, topic -1, shows its minus sign. The title is left empty and no icon is set.
Message helpTopicNotFound(int topic)
{
    return {MsgIcon::None, QString(), QStringLiteral("Help topic %1 could not be found.").arg(topic), MsgButtons::Ok};
}

Message systemInfoUnavailable()
{
    return {MsgIcon::None, QString(), QStringLiteral("System Information Is Unavailable At This Time"), MsgButtons::Ok};
}

} // namespace rs::msg
