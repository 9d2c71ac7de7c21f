#pragma once

#include <QLabel>
#include <QPalette>
#include <QString>

class QWidget;

// The common look of the skinned windows. A skin file is a Qt style sheet whose url(...)
// references are relative to the file. A window loads the skin, then applies it; a skin
// that is missing or broken leaves the window in the plain look, fully working.
class Skin {
public:
    bool load(const QString& path);
    bool apply(QWidget* window) const;

    bool isLoaded() const { return !m_sheet.isEmpty(); }
    const QString& styleSheet() const { return m_sheet; }

    // Checks the parts of the style-sheet syntax that Qt would otherwise silently drop the
    // whole sheet over: balanced braces, parentheses and quotes.
    static bool looksWellFormed(const QString& sheet);

private:
    QString m_sheet;
};

// The colours the program's windows are drawn with, whatever the desktop theme: the skin and
// the windows' own backdrops and pictures are light, so their texts must be dark, and a dark
// desktop palette would otherwise put light text on them, or dark text on its own dark
// surfaces where the skin leaves a control unstyled. Every window takes this palette.
QPalette skinPalette();

// A label drawn in the skin's look; its text can be set and read back.
class SkinLabel : public QLabel {
    Q_OBJECT
public:
    explicit SkinLabel(const QString& caption = QString(), QWidget* parent = nullptr);
};

// Loads "\Main.skn" from the application folder into skin and applies it to window; the two
// steps every skinned window runs in its load handler. Returns false when the plain look stays.
bool loadMainSkin(Skin& skin, QWidget* window);
