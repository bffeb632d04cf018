#include "Fakes.h"
#include "TempFolder.h"
#include "import/ui/frmImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace rs {
namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

QStringList previewRow(const frmImport& dlg, int row)
{
    QStringList cells;
    for (int c = 0; c < dlg.grdImpPreview->columnCount(); ++c) {
        const QTableWidgetItem* item = dlg.grdImpPreview->item(row, c);
        cells << (item ? item->text() : QString());
    }
    return cells;
}

TEST(frmImport, CsvColumnsAreGuessedAndThePreviewFollowsTheMapping)
{
    test::TempFolder dir;
    test::FakeServices fakes;
    const QString file = dir.write(S("films.csv"), "Film;Cast;Year;Genre\r\n"
                                                   "\"Hollow Canyon\";\"Ada Sato\";1999;Western\r\n"
                                                   "Paper Tide;Leon Renner;2001;Drama\r\n");
    fakes.files.answer(file);
    frmImport dlg(fakes.files);
    dlg.cmdImpBrowse->click();

    EXPECT_EQ(dlg.txtImpFile->text(), file);
    EXPECT_EQ(dlg.lblImpFormat->text(), S("Text with separated values (CSV)"));
    EXPECT_EQ(dlg.cboImpEncoding->currentText(), S("UTF-8"));
    EXPECT_EQ(dlg.cboImpSeparator->currentText(), S("Semicolon"));
    ASSERT_EQ(dlg.cboImpColumn.size(), 4);
    QStringList chosen;
    for (QComboBox* box : dlg.cboImpColumn)
        chosen << box->currentText();
    EXPECT_EQ(chosen, (QStringList{S("Video Title"), S("Star(s)"), S("(skip)"), S("Category Type")}));
    ASSERT_EQ(dlg.grdImpPreview->rowCount(), 2);
    EXPECT_EQ(previewRow(dlg, 0), (QStringList{S("Hollow Canyon"), S("Ada Sato"), S("Western"), {}, {}, {}, {}}));
    EXPECT_TRUE(dlg.cmdImport->isEnabled());

    // The year into Volume #: cut to the field's five characters in the preview as when stored.
    dlg.cboImpColumn.at(2)->setCurrentIndex(5);
    EXPECT_EQ(previewRow(dlg, 1), (QStringList{S("Paper Tide"), S("Leon Renner"), S("Drama"), {}, S("2001"), {}, {}}));
    const ImportRequest r = dlg.request();
    EXPECT_EQ(r.kind, ImportFileKind::Csv);
    EXPECT_EQ(r.mapping, (QVector<ImportField>{ImportField::Title, ImportField::Stars, ImportField::Volume,
                                               ImportField::Category}));
    EXPECT_EQ(r.existing, ExistingTitles::Skip);

    // Without a title column nothing can be imported.
    dlg.cboImpColumn.at(0)->setCurrentIndex(0);
    EXPECT_EQ(dlg.lblImpStatus->text(), S("Choose the column that holds the video titles."));
    EXPECT_FALSE(dlg.cmdImport->isEnabled());

    // Every column has a label whose buddy it is, for keyboard and screen reader.
    for (QComboBox* box : dlg.cboImpColumn) {
        bool labelled = false;
        for (QLabel* label : dlg.findChildren<QLabel*>())
            labelled = labelled || label->buddy() == box;
        EXPECT_TRUE(labelled) << box->objectName().toStdString();
    }
}

TEST(frmImport, CollectionFilesNeedNoMappingAndBadFilesSayWhy)
{
    test::TempFolder dir;
    test::FakeServices fakes;
    frmImport dlg(fakes.files);
    dlg.setFile(dir.write(S("films.gcs"), "<?xml version=\"1.0\"?>\n<collection type=\"GCfilms\" items=\"1\">"
                                          "<item id=\"1\" title=\"Amber Signal\" format=\"DVD\"/></collection>"));
    EXPECT_EQ(dlg.lblImpFormat->text(), S("GCstar film collection"));
    EXPECT_FALSE(dlg.cboImpSeparator->isEnabled());
    EXPECT_TRUE(dlg.cboImpColumn.isEmpty());
    ASSERT_EQ(dlg.grdImpPreview->rowCount(), 1);
    EXPECT_EQ(previewRow(dlg, 0).at(0), S("Amber Signal"));
    EXPECT_EQ(dlg.request().kind, ImportFileKind::Collection);
    EXPECT_TRUE(dlg.cmdImport->isEnabled());

    dlg.setFile(dir.write(S("cover.csv"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    EXPECT_EQ(dlg.lblImpStatus->text(), S("'cover.csv' is not a text file."));
    EXPECT_EQ(dlg.grdImpPreview->rowCount(), 0);
    EXPECT_FALSE(dlg.cmdImport->isEnabled());

    dlg.setFile(dir.write(S("empty.csv"), "Title\r\n"));
    EXPECT_EQ(dlg.lblImpStatus->text(), S("The file holds no titles."));
    EXPECT_FALSE(dlg.cmdImport->isEnabled());
}

} // namespace
} // namespace rs
