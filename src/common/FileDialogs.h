#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace rs {

struct FileDialogRequest {
    QString title;                // empty: the platform's default title
    QString startFolder;          // empty: the current folder
    QString fileName;             // initial text of the file-name box, e.g. "*.mdb"
    QStringList filters;          // "Description (*.ext)" entries, the first selected
    bool mustExist = false;       // the file (and so its folder) must exist
    bool folderMustExist = false; // the chosen name's folder must exist
};

// Open, save and folder dialogs; tests answer them from a script.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual std::optional<QString> openFile(const FileDialogRequest& req) = 0;
    virtual std::optional<QStringList> openFiles(const FileDialogRequest& req) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& req) = 0;
    virtual std::optional<QString> folder(const FileDialogRequest& req) = 0;
};

} // namespace rs
