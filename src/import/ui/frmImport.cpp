/*
 * Builds the import window and keeps its settings, column choices and preview in step with the
 * chosen file. A path from Browse, from typing or from outside goes to setFile, which sets the CSV
 * controls from what the reader finds; readOptionsChanged then rebuilds the column boxes, and
 * refreshPreview reads the first rows. The preview is made from request(), the same value the
 * caller gets, so what it shows follows the settings an import would use. Each of these paths ends
 * in showProblem, which decides whether Import can be pressed. m_loading keeps control changes
 * made by setFile from starting reads of their own.
 */
#include "import/ui/frmImport.h"

#include "common/FileDialogs.h"
#include "common/Platform.h"
#include "import/ImportSource.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rs {

namespace {

// The order must match the items of cboImpSeparator: setFile turns a separator into an item index
// with this list and request() turns the index back. Item 1, Semicolon, is u';' here.
const QList<QChar> kSeparators{u',', u';', u'\t'};

// The buddy gives the label's & letter its effect: Alt with that letter moves the focus to the
// control. The label has no parent until a layout takes it.
QLabel* labelFor(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// The index counts from 0 and the caption from 1: index 0 with the heading Year gives "Column 1
// (Year):", and without a heading "Column 1:". The heading is joined on rather than passed to
// arg(), so a percent sign in it stays as it is.
QString columnCaption(int index, const QString& heading)
{
    const QString name = QStringLiteral("Column %1").arg(index + 1);
    if (heading.isEmpty())
        return name + QStringLiteral(":");
    return name + QStringLiteral(" (") + heading + QStringLiteral("):");
}

} // namespace

// The signals are connected only after the controls have their first values; filling a combo box
// already changes its index and would otherwise start a read with no file chosen.
frmImport::frmImport(FileDialogs& files, QWidget* parent) : QDialog(parent), m_files(files)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Import Titles"));
    setSizeGripEnabled(true);

    txtImpFile = new QLineEdit;
    txtImpFile->setObjectName(QStringLiteral("txtImpFile"));
    cmdImpBrowse = new QPushButton(QStringLiteral("&Browse..."));
    cmdImpBrowse->setObjectName(QStringLiteral("cmdImpBrowse"));
    lblImpFormat = new QLabel(QStringLiteral("(no file chosen)"));
    lblImpFormat->setObjectName(QStringLiteral("lblImpFormat"));
    cboImpEncoding = new QComboBox;
    cboImpEncoding->setObjectName(QStringLiteral("cboImpEncoding"));
    cboImpEncoding->addItems({QStringLiteral("UTF-8"), QStringLiteral("Windows-1252 (Western European)")});
    cboImpSeparator = new QComboBox;
    cboImpSeparator->setObjectName(QStringLiteral("cboImpSeparator"));
    cboImpSeparator->addItems({QStringLiteral("Comma"), QStringLiteral("Semicolon"), QStringLiteral("Tab")});
    chkImpHeadings = new QCheckBox(QStringLiteral("First line holds the column &headings"));
    chkImpHeadings->setObjectName(QStringLiteral("chkImpHeadings"));
    chkImpHeadings->setChecked(true);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtImpFile, 1);
    fileRow->addWidget(cmdImpBrowse);
    auto* form = new QFormLayout;
    auto* fileLabel = labelFor(QStringLiteral("&File:"), txtImpFile);
    form->addRow(fileLabel, fileRow);
    auto* formatLabel = new QLabel(QStringLiteral("Format:"));
    form->addRow(formatLabel, lblImpFormat);
    lblImpFormat->setAccessibleName(QStringLiteral("Format"));
    m_encodingLabel = labelFor(QStringLiteral("&Encoding:"), cboImpEncoding);
    form->addRow(m_encodingLabel, cboImpEncoding);
    m_separatorLabel = labelFor(QStringLiteral("&Separator:"), cboImpSeparator);
    form->addRow(m_separatorLabel, cboImpSeparator);
    form->addRow(QString(), chkImpHeadings);

    // One field choice per column of a CSV file.
    m_columnsBox = new QGroupBox(QStringLiteral("Columns"));
    m_columnsBox->setObjectName(QStringLiteral("grpImpColumns"));
    m_columns = new QFormLayout;
    auto* columnsInner = new QWidget;
    columnsInner->setLayout(m_columns);
    auto* scroll = new QScrollArea;
    scroll->setWidget(columnsInner);
    // Column rows come and go after this point; with this set the inner widget is resized to fit
    // them, and the scroll area scrolls when they need more height than it has.
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(110);
    auto* columnsLayout = new QVBoxLayout(m_columnsBox);
    columnsLayout->addWidget(scroll);

    auto* existing = new QGroupBox(QStringLiteral("Titles already in the catalogue"));
    existing->setObjectName(QStringLiteral("grpImpExisting"));
    optImpExisting[0] = new QRadioButton(QStringLiteral("&Add them anyway"));
    optImpExisting[1] = new QRadioButton(QStringLiteral("S&kip them"));
    auto* existingLayout = new QHBoxLayout(existing);
    auto* group = new QButtonGroup(this);
    // The position carries the meaning: 0 is add anyway and 1 is skip. request() looks at button 0
    // alone, so swapping the two would turn the choice round.
    for (int i = 0; i < 2; ++i) {
        optImpExisting[i]->setObjectName(QStringLiteral("optImpExisting_%1").arg(i));
        group->addButton(optImpExisting[i], i);
        existingLayout->addWidget(optImpExisting[i]);
    }
    optImpExisting[1]->setChecked(true);

    // One grid column per import field, in the order of importFieldNames(); refreshPreview puts
    // record[f] into column f and relies on the same order.
    grdImpPreview = new QTableWidget(0, kImportFieldCount);
    grdImpPreview->setObjectName(QStringLiteral("grdImpPreview"));
    grdImpPreview->setAccessibleName(QStringLiteral("Preview of the first rows"));
    QStringList headings;
    for (const QString& name : importFieldNames())
        headings << name;
    grdImpPreview->setHorizontalHeaderLabels(headings);
    grdImpPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdImpPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab then leaves the grid for the next control instead of walking through its cells.
    grdImpPreview->setTabKeyNavigation(false);
    auto* previewLabel = labelFor(QStringLiteral("&Preview (the first rows as they will be stored):"), grdImpPreview);

    lblImpStatus = new QLabel;
    lblImpStatus->setObjectName(QStringLiteral("lblImpStatus"));
    lblImpStatus->setWordWrap(true);
    lblImpStatus->setStyleSheet(QStringLiteral("color: #a00000"));

    cmdImport = new QPushButton(QStringLiteral("&Import"));
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdImport->setDefault(true);
    cmdImport->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(cmdImport, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdCancel, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_columnsBox);
    layout->addWidget(existing);
    layout->addWidget(previewLabel);
    layout->addWidget(grdImpPreview, 1);
    layout->addWidget(lblImpStatus);
    layout->addWidget(buttons);
    resize(760, 620);

    txtImpFile->setWhatsThis(QStringLiteral("The file to import: a CSV file or another collection program's file"));
    cmdImpBrowse->setWhatsThis(QStringLiteral("Choose the file to import"));
    cboImpEncoding->setWhatsThis(QStringLiteral("How the CSV file's characters are written; the preview shows "
                                                "whether they read right"));
    cboImpSeparator->setWhatsThis(QStringLiteral("The character between the values of a CSV line"));
    chkImpHeadings->setWhatsThis(QStringLiteral("Mark when the first line of the CSV file names the columns "
                                                "instead of holding a title"));
    for (QRadioButton* option : optImpExisting)
        option->setWhatsThis(QStringLiteral("What to do with a title whose video title is in the catalogue "
                                            "already (letter case and trailing blanks do not count)"));
    grdImpPreview->setWhatsThis(QStringLiteral("The first rows of the file as they will be stored"));
    cmdImport->setWhatsThis(QStringLiteral("Count the titles to import, then ask before writing them"));
    cmdCancel->setWhatsThis(QStringLiteral("Close this window without importing anything"));

    connect(cmdImpBrowse, &QPushButton::clicked, this, &frmImport::browse);
    // editingFinished comes on Enter and also when the field loses the focus. Comparing with the
    // path last loaded keeps a mere visit to the field from reloading the file, which would throw
    // away the column choices made by hand. Before the first load both sides are empty, so nothing
    // happens.
    connect(txtImpFile, &QLineEdit::editingFinished, this, [this] {
        if (txtImpFile->text() != txtImpFile->property("loaded").toString())
            setFile(txtImpFile->text());
    });
    connect(cboImpEncoding, &QComboBox::currentIndexChanged, this, &frmImport::readOptionsChanged);
    connect(cboImpSeparator, &QComboBox::currentIndexChanged, this, &frmImport::readOptionsChanged);
    connect(chkImpHeadings, &QCheckBox::toggled, this, &frmImport::readOptionsChanged);
    connect(cmdImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // No text and no rows yet: this hides the status line and leaves Import disabled.
    showProblem(QString());
}

void frmImport::browse()
{
    FileDialogRequest req;
    req.title = QStringLiteral("Import Titles From");
    req.filters = {QStringLiteral("Collection files (*.csv *.txt *.tsv *.tc *.xml *.gcs)"),
                   QStringLiteral("All files (*)")};
    req.mustExist = true;
    if (const std::optional<QString> path = m_files.openFile(req))
        setFile(*path);
}

// Takes the path even when the file can't be read, so the user can correct it in the field. On
// failure the columns and the preview are emptied and the problem is shown; on success the columns
// and preview are built by readOptionsChanged.
void frmImport::setFile(const QString& path)
{
    // Setting the combo boxes below fires readOptionsChanged. Without this flag it would read the
    // file while only some of the options belong to it.
    m_loading = true;
    txtImpFile->setText(path);
    txtImpFile->setProperty("loaded", path);
    m_kind = detectImportKind(path);
    const bool csv = m_kind == ImportFileKind::Csv;
    // The list needs one element type, hence the casts to QWidget*. These controls matter to CSV
    // files alone and are greyed out for the other kinds.
    for (QWidget* w : {static_cast<QWidget*>(cboImpEncoding), static_cast<QWidget*>(cboImpSeparator),
                       static_cast<QWidget*>(chkImpHeadings), m_columnsBox, static_cast<QWidget*>(m_encodingLabel),
                       static_cast<QWidget*>(m_separatorLabel)})
        w->setEnabled(csv);
    try {
        if (csv) {
            // Opened without options, the reader settles encoding and separator itself; the two
            // boxes then take over its findings, and the user can change them afterwards.
            CsvReader reader(path);
            cboImpEncoding->setCurrentIndex(reader.encoding() == TextEncoding::Utf8 ? 0 : 1);
            cboImpSeparator->setCurrentIndex(static_cast<int>(kSeparators.indexOf(reader.separator())));
            lblImpFormat->setText(QStringLiteral("Text with separated values (CSV)"));
        } else {
            // The source is opened just to learn its format and to find out early whether it can
            // be read; refreshPreview opens its own.
            CollectionImportSource source(path);
            lblImpFormat->setText(source.format() == CollectionFormat::Tellico
                                      ? QStringLiteral("Tellico video collection")
                                      : QStringLiteral("GCstar film collection"));
        }
    } catch (const ImportError& e) {
        // Must be cleared on this way out too, or later changes to the options would be ignored.
        m_loading = false;
        lblImpFormat->setText(QStringLiteral("(not readable)"));
        rebuildColumns({}, {});
        grdImpPreview->setRowCount(0);
        showProblem(e.message());
        return;
    }
    m_loading = false;
    // Called directly because the signals were held back, and because a box whose index did not
    // change sends none.
    readOptionsChanged();
}

// Runs after a load and after each change of encoding, separator or headings. For a CSV file it
// reads the first line again and makes new column boxes, so fields picked by hand are replaced by
// the guess, or by (skip) when there are no headings.
void frmImport::readOptionsChanged()
{
    if (m_loading || txtImpFile->text().isEmpty())
        return;
    if (m_kind == ImportFileKind::Csv) {
        try {
            CsvReader reader(txtImpFile->text(), request().csv);
            QStringList first;
            reader.next(first);
            QStringList headings = chkImpHeadings->isChecked() ? first : QStringList();
            // Without headings the list is filled with empty names up to the width of the first
            // line, since rebuildColumns makes one box per heading: a first line of three values
            // gives "Column 1:" to "Column 3:". With headings the sizes are equal already and
            // nothing is added.
            while (headings.size() < first.size())
                headings << QString();
            rebuildColumns(headings, chkImpHeadings->isChecked()
                                         ? guessImportMapping(first)
                                         : QVector<ImportField>(first.size(), ImportField::Skip));
        } catch (const ImportError& e) {
            rebuildColumns({}, {});
            grdImpPreview->setRowCount(0);
            showProblem(e.message());
            return;
        }
    } else {
        // Collection files have no columns to assign; this removes the boxes a CSV file chosen
        // earlier may have left.
        rebuildColumns({}, {});
    }
    refreshPreview();
}

// Makes one box per heading, in file order. A column beyond the end of mapping starts as (skip).
void frmImport::rebuildColumns(const QStringList& headings, const QVector<ImportField>& mapping)
{
    // removeRow deletes the row's label and box as well, so the pointers in cboImpColumn are dead
    // after this loop and the list has to be cleared before anything calls request().
    while (m_columns->rowCount() > 0)
        m_columns->removeRow(0);
    cboImpColumn.clear();
    for (qsizetype i = 0; i < headings.size(); ++i) {
        auto* box = new QComboBox;
        box->setObjectName(QStringLiteral("cboImpColumn_%1").arg(i));
        box->addItem(QStringLiteral("(skip)"));
        for (const QString& name : importFieldNames())
            box->addItem(name);
        // Item 0 is (skip), so a field sits one place below its enum value: field 2 is item 3.
        // request() subtracts the 1 again.
        box->setCurrentIndex(static_cast<int>(mapping.value(i, ImportField::Skip)) + 1);
        box->setWhatsThis(QStringLiteral("The field this column goes into, or (skip) to leave it out"));
        // Connected after the box is filled and set, so that building the boxes does not refresh
        // the preview once per column from a half-built mapping.
        connect(box, &QComboBox::currentIndexChanged, this, &frmImport::refreshPreview);
        m_columns->addRow(labelFor(columnCaption(static_cast<int>(i), headings.at(i)), box), box);
        cboImpColumn << box;
    }
}

// Reads the controls as they stand, without checking them. The mapping holds one entry per column
// box in file order, and is empty when there are no boxes.
ImportRequest frmImport::request() const
{
    ImportRequest r;
    r.path = txtImpFile->text();
    r.kind = m_kind;
    r.csv.encoding = cboImpEncoding->currentIndex() == 0 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    // With no item selected the index is -1 and value() falls back to the comma.
    r.csv.separator = kSeparators.value(cboImpSeparator->currentIndex(), u',');
    r.firstLineHeadings = chkImpHeadings->isChecked();
    for (QComboBox* box : cboImpColumn)
        r.mapping << static_cast<ImportField>(box->currentIndex() - 1);
    r.existing = optImpExisting[0]->isChecked() ? ExistingTitles::AddAnyway : ExistingTitles::Skip;
    return r;
}

// Empties the grid first, so rows from earlier settings never stay beside a new problem. Errors
// from the source end up in the status line and do not leave this method.
void frmImport::refreshPreview()
{
    grdImpPreview->setRowCount(0);
    const ImportRequest r = request();
    // Rows without a title are not imported, so a CSV mapping without a title column could add
    // nothing. The other kinds have no mapping and skip this test.
    if (r.kind == ImportFileKind::Csv && !r.mapping.contains(ImportField::Title)) {
        showProblem(QStringLiteral("Choose the column that holds the video titles."));
        return;
    }
    try {
        std::unique_ptr<ImportSource> source = r.openSource();
        ImportRecord record;
        int row = 0;
        // The row count is tested first, so no record is read beyond the last one shown.
        while (row < kPreviewRows && source->next(record)) {
            cutToFieldLimits(record);
            grdImpPreview->insertRow(row);
            // Only the text in the cell is held to 200 characters; the limits that count for
            // storing were applied just above.
            for (int f = 0; f < kImportFieldCount; ++f)
                grdImpPreview->setItem(row, f, new QTableWidgetItem(record[f].left(200)));
            ++row;
        }
        if (row == 0) {
            showProblem(QStringLiteral("The file holds no titles."));
            return;
        }
    } catch (const ImportError& e) {
        // Rows read before the error stay visible, but the text keeps Import disabled.
        showProblem(e.message());
        return;
    }
    if (grdImpPreview->rowCount() > 0)
        grdImpPreview->selectRow(0);
    // Has to come after the rows are in the grid, because showProblem counts them before it
    // enables Import.
    showProblem(QString());
}

// An empty text means no problem. Import needs both no problem and at least one preview row: an
// empty text with 0 rows still leaves it disabled.
void frmImport::showProblem(const QString& text)
{
    lblImpStatus->setText(text);
    lblImpStatus->setVisible(!text.isEmpty());
    cmdImport->setEnabled(text.isEmpty() && grdImpPreview->rowCount() > 0);
}

} // namespace rs
