#pragma once

#include "browse/SearchControls.h"
#include "browse/SortLists.h"
#include "browse/ViewRules.h"

#include <QVector>
#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rs {

// The sort and search bar pnlSortSrch: the sort field list cboSort, the title-letter list
// cboViewRecs, the search field, criterion and type pick lists cboSrch 0..2, the search text
// txtSrch and the buttons cmdSrch 0..2. Every control carries its status-bar help text in the
// "tag" property. The browse commands reach the sort and title-letter lists through SortLists.
class SortSearchBar final : public QWidget, public SortLists, public SearchControls {
    Q_OBJECT
public:
    explicit SortSearchBar(QWidget* parent = nullptr);

    QComboBox* cboSort() const { return m_sort; }
    QComboBox* cboViewRecs() const { return m_view; }
    QComboBox* cboSrch(int index) const { return m_srch.at(static_cast<size_t>(index)); }
    QLineEdit* txtSrch() const { return m_text; }
    QPushButton* cmdSrch(int index) const { return m_buttons.at(static_cast<size_t>(index)); }

    // Refills a list with coded entries, kept in alphabetical order.
    static void fillSorted(QComboBox* box, const QVector<CodedEntry>& entries);
    // Adds one text to a list kept in alphabetical order; returns its index.
    static int addSorted(QComboBox* box, const QString& text, int code = 0);
    // Selects the entry with exactly this text without running any handler; false when absent.
    static bool selectText(QComboBox* box, const QString& text);

    static QString searchButtonHelp(int index);

    // SortLists
    std::optional<int> selectedSortCode() const override;
    bool selectSortField(const QString& text) override;
    void setSortEnabled(bool enabled) override;
    int letterIndex() const override;
    void selectLetter(int index) override;

    // SearchControls
    QString searchField() const override;
    int searchFieldColumn() const override;
    void selectSearchField(const QString& field) override;
    QString criterion() const override;
    int criterionIndex() const override;
    void selectCriterion(const QString& entry) override;
    void fillPickList(const QStringList& entries) override;
    QString pickedType() const override;
    int pickIndex() const override;
    void showPickList(bool shown) override;
    QString searchText() const override;
    void setSearchText(const QString& text) override;
    void focusSearchText() override;
    void setSearchButtonEnabled(int index, bool enabled) override;
    bool searchButtonEnabled(int index) const override;

    // Decides on every text the user typed or pasted; a refused text is put back as it was.
    void setSearchTextCheck(std::function<bool(const QString&)> check) { m_textCheck = std::move(check); }

signals:
    void searchFieldPicked();
    void searchFieldLeft();
    void criterionPicked();
    void typePicked();
    void searchTextChanged();
    void searchButtonClicked(int index);
    // Enter on a search button: the focus goes to the grid.
    void gridFocusRequested();

    // The user picked an entry of the sort list or the title-letter list.
    void sortPicked();
    void viewPicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextEdited(const QString& text);

    QComboBox* m_sort;
    QComboBox* m_view;
    std::array<QComboBox*, 3> m_srch{};
    QLineEdit* m_text;
    std::array<QPushButton*, 3> m_buttons{};
    std::function<bool(const QString&)> m_textCheck;
    QString m_acceptedText;
};

} // namespace rs
