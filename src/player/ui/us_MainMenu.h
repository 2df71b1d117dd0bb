#pragma once

#include "components/DrawingSurface.h"

#include <QWidget>

#include <optional>

class CanvasWidget;
class QTextEdit;
class us_MainTable;

// The overview section: the stores table, the planet picture and the info text.
class us_MainMenu : public QWidget {
    Q_OBJECT
public:
    explicit us_MainMenu(DrawingSurfaceComponent *surface, QWidget *parent = nullptr);

    // The planet picture; none shows the empty navy box.
    void SetPicture(const std::optional<Picture> &picture);
    void SetText(const QString &text);
    QString Text() const;
    QString sTableText() const;
    void SetTableText(const QString &text);

    // The chosen planet as the main window shows it: the info text, then the picture by its
    // name in the pictures folder (none when it cannot be loaded), then the stores table.
    Q_INVOKABLE void sShowPlanet(const QString &text, const QString &pictureName,
                                 const QString &tableText);
    Q_INVOKABLE void sRePaintByTimer() {}

    us_MainTable *Table = nullptr;
    CanvasWidget *picOwnPlanet = nullptr;
    QTextEdit *txtInfoOwnStar = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void DrawPicture();

    DrawingSurfaceComponent *m_surface = nullptr;
    std::optional<Picture> m_picture;
};
