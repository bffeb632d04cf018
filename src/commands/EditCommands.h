#pragma once

#include "browse/BrowseView.h"
#include "catalogue/TitleBuffer.h"
#include "common/Services.h"

#include <QString>
#include <vector>

namespace rs {

struct ProcessState;
class BrowseViewHost;
class DataSource;
class WindowFrame;

// How the edit commands open their two windows; the window layer supplies it.
class EditorWindows {
public:
    virtual ~EditorWindows() = default;

    struct TitleOutcome {
        QString resultWord;            // "REFRESH", "CANCEL" or empty
        std::vector<qint64> savedKeys; // RecIDs of the titles stored, in the order they were saved
    };
    // Shows the title editor modally in mode ("AddTitle", "AddVolume", "EditTitle") over buffer.
    virtual TitleOutcome runTitleEditor(const QString& mode, TitleBuffer& buffer) = 0;

    struct ListOutcome {
        QString resultWord; // "Refresh" after a save (Undo may have emptied it since)
        bool saved = false; // any save happened while the editor was open
    };
    // Shows the list editor modally for "Categories" or "Media".
    virtual ListOutcome runListEditor(const QString& listWord) = 0;
};

// What the edit commands need of the main window besides its browse view and frame: the detail
// panel's texts, the grid's rows after records changed in place, a row brought into sight, the
// grid's painting held while a volume is deleted, and the search pick list after a list changed.
class EditViewHost {
public:
    virtual ~EditViewHost() = default;
    // The detail panel's texts: 0 title ... 6 notes, 7 RecID.
    virtual QString detailText(int index) = 0;
    // The grid's rows follow a record set whose records changed; rows read before are forgotten.
    virtual void reloadGridRows(int count) = 0;
    // Makes grid row current (1 = first record), scrolls it into sight, selects it through
    // column 5 and gives the grid the focus.
    virtual void showGridRow(int row) = 0;
    virtual void setGridRepaint(bool on) = 0;
    // The in-memory copy of a list was reloaded: the search pick list follows when it shows it.
    virtual void typeListReloaded(const QString& listWord) = 0;
};

// The main window's part of adding, editing and deleting titles and volumes, and of the two list
// commands. Changes go to the file through TitleStore; the browse record set then takes in only
// the records that changed (Recordset::placeRecord, dropRecords), so a million titles are not
// read again after each save.
class EditCommands {
public:
    EditCommands(ProcessState& state, const Services& services, DataSource& data1, EditorWindows& windows,
                 BrowseViewHost& browse, WindowFrame& frame, EditViewHost& edit);

    void AddTitle();
    void AddVolume();
    void EditTitle();
    void DeleteTitle();
    void DeleteVolume();
    void EditCategories();
    void EditMediaTypes();

    // Emptied when a data file is opened.
    TitleBuffer& titleBuffer() { return m_buffer; }
    qint64 lastSavedRecId() const { return m_lastSaved; }

    // The applied view with a new record count: a title-letter view stays one, so its count label
    // keeps its "Records displayed:" form.
    static BrowseView viewAfterChange(const BrowseView& applied, int count);

private:
    void runEditor(const QString& mode);
    void showChanges(const std::vector<qint64>& saved);
    void backToFirstRecord();
    void runLists(const QString& listWord);
    // Grid rows and count label after records came or went.
    void recount();

    ProcessState& m_state;
    Services m_services;
    DataSource& m_data1;
    EditorWindows& m_windows;
    BrowseViewHost& m_browse;
    WindowFrame& m_frame;
    EditViewHost& m_edit;
    TitleBuffer m_buffer;
    qint64 m_lastSaved = 0;
};

} // namespace rs
