#pragma once

#include "common/FileDialogs.h"

#include <QFileDialog>

namespace rs {

class Prompt;

// The open-file dialog as the data file commands ask for it: title, filters (the first selected),
// the name box starting with the request's text ("*.mdb"), and the dialog's own checks. A pattern
// in the name box filters the list instead of being taken as a name; with folderMustExist (or
// mustExist) a name in a folder that does not exist is refused with a message and the dialog stays.
class FileDialog : public QFileDialog {
    Q_OBJECT
public:
    FileDialog(QWidget* parent, const FileDialogRequest& request, Prompt* prompt);

    void accept() override;

    // "<folder>" CR LF "Path does not exist." CR LF "Check the path and try again."
    static QString missingFolderText(const QString& folder);

private:
    FileDialogRequest m_request;
    Prompt* m_prompt;
};

} // namespace rs
