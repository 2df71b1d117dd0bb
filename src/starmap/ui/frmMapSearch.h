#pragma once

#include "starmap/c_SearchModule.h"
#include "starmap/ui/PictureBar.h"

#include <QWidget>

#include <array>

class DrawingSurfaceComponent;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class us_MainTable;
struct RequestChannel;
struct StarMapState;

// The search window's bar: a box filled from the left, shown only while a search runs.
class SearchBar : public PictureBar {
    Q_OBJECT
public:
    explicit SearchBar(QWidget *parent = nullptr);
};

// "Поиск звезд": finds stars by name, number, distance from a point, owner, free planets or
// radioactivity and lists them; a click on a result chooses the star on the map. Closing the
// window stops a running search.
class frmMapSearch : public QWidget {
    Q_OBJECT
public:
    frmMapSearch(StarMapState &map, RequestChannel &channel, DrawingSurfaceComponent *surface,
                 QWidget *owner = nullptr);
    ~frmMapSearch() override;

    // The search kind 0 to 5 and the inputs that go with it.
    void SetSearchType(int kind);
    int SearchType() const { return m_kind; }
    void RunSearch();
    bool Searching() const { return m_search != nullptr; }
    // Moves the window beside the main window, or onto the map's edge (WindowBeside): the
    // star a result centres stays in view. Both rectangles on the screen, the owner's with
    // its frame.
    void PlaceBeside(const QRect &ownerFrame, const QRect &map);

    std::array<QRadioButton *, 6> optRearchType{};
    QLabel *lbldataName = nullptr;
    QLineEdit *txtSearchData = nullptr;
    QLabel *lblSecondData = nullptr;
    QLineEdit *txtSecondData = nullptr;
    QCheckBox *chSearch = nullptr;
    us_MainTable *Table = nullptr;
    // What the last search found: "Ничего не найдено" or how many stars; empty before one.
    QLabel *lblFound = nullptr;
    SearchBar *pScrollBar = nullptr;
    QPushButton *cmdSearch = nullptr;

Q_SIGNALS:
    // A result row was clicked: the star's index in StarList.
    void StarChosen(qint32 index);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ResultClicked(const QString &value);

    StarMapState &m_map;
    RequestChannel &m_channel;
    int m_kind = 0;
    c_SearchModule *m_search = nullptr;
    bool m_closeAfterSearch = false;
};
