#pragma once

#include "import/ImportRequest.h"

#include <QDialog>
#include <QList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace rs {

class FileDialogs;

// "Import Titles": the file, its detected format and encoding, for CSV the column mapping, what
// to do with titles already in the catalogue, and a preview of the first rows as they will be
// stored. Accepting hands back the request; the command counts, asks and writes.
class frmImport final : public QDialog {
    Q_OBJECT
public:
    frmImport(FileDialogs& files, QWidget* parent = nullptr);

    // Loads a file as if chosen with Browse.
    void setFile(const QString& path);
    ImportRequest request() const;

    static constexpr int kPreviewRows = 20;

    QLineEdit* txtImpFile;
    QPushButton* cmdImpBrowse;
    QLabel* lblImpFormat;
    QComboBox* cboImpEncoding;
    QComboBox* cboImpSeparator;
    QCheckBox* chkImpHeadings;
    QList<QComboBox*> cboImpColumn;
    QRadioButton* optImpExisting[2];
    QTableWidget* grdImpPreview;
    QLabel* lblImpStatus;
    QPushButton* cmdImport;
    QPushButton* cmdCancel;

private:
    void browse();
    void readOptionsChanged();
    void rebuildColumns(const QStringList& headings, const QVector<ImportField>& mapping);
    void refreshPreview();
    void showProblem(const QString& text);

    FileDialogs& m_files;
    ImportFileKind m_kind = ImportFileKind::Csv;
    QWidget* m_columnsBox;
    QFormLayout* m_columns;
    QLabel* m_encodingLabel;
    QLabel* m_separatorLabel;
    bool m_loading = false;
};

} // namespace rs
