#pragma once

#include "button/ButtonModel.h"

#include <QImage>

#include <vector>

// Keeps the last few drawings of one button, each with everything its drawing read (the
// properties, through their write count, the size, the look and the run-time fields the
// painters consult) and everything the drawing left in the model. A redraw with the same
// inputs hands back the picture drawn before (shared, not copied) and restores the model as
// the drawing left it, so the result is the same to the pixel; any property write or a change
// of the system's colours (clear()) makes the old drawings unreachable, and they are let go.
class ButtonRedrawCache {
public:
    static constexpr size_t Capacity = 8;

    // The full repaint of redraw(), or its stored result.
    void redraw(ButtonModel& model, QImage& surface);
    void clear() { m_entries.clear(); }
    size_t size() const { return m_entries.size(); }
    int hits() const { return m_hits; }
    int misses() const { return m_misses; }

private:
    struct Inputs {
        quint64 generation = 0;
        int width = 0;
        int height = 0;
        mx::ButtonState state = mx::ButtonState::Normal;
        quint32 foreColor = 0;
        bool hasFocus = false;
        bool isDefault = false;
        bool parentActive = false;
        bool mouseInside = false;
        bool mouseDown = false;
        bool userMode = false;
        bool regionSet = false;
        bool operator==(const Inputs&) const = default;
    };
    struct Outputs {
        QImage surface;
        mx::ButtonState state = mx::ButtonState::Normal;
        quint32 foreColor = 0;
        QRegion windowRegion;
        mx::Rect buttonRect, captionRect, pictureRect, dropDownRect;
        QImage currentPicture;
        int pictureWidth = 0;
        int pictureHeight = 0;
    };
    struct Entry {
        Inputs inputs;
        Outputs outputs;
    };

    static Inputs inputsOf(const ButtonModel& m);
    static Outputs outputsOf(const ButtonModel& m, const QImage& surface);
    static void restore(const Outputs& out, ButtonModel& m, QImage& surface);

    std::vector<Entry> m_entries; // most recently used last
    int m_hits = 0;
    int m_misses = 0;
};
