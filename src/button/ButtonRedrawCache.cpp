/*
 * Reuses earlier drawings of a button. redraw builds an Inputs key from the model fields the
 * drawing depends on. On a match it copies the stored surface and layout results back into the
 * model; otherwise it draws with drawButton and stores the result. Entries are kept in
 * least-recently-used order, oldest first, and entries from an older property generation are
 * dropped whenever a new one is stored.
 */
#include "button/ButtonRedrawCache.h"

#include "button/ButtonRenderer.h"

#include <algorithm>

ButtonRedrawCache::Inputs ButtonRedrawCache::inputsOf(const ButtonModel& m) {
    Inputs in;
    in.generation = m.propertyGeneration;
    in.width = m.width;
    in.height = m.height;
    in.state = m.state;
    in.foreColor = m.foreColor();
    in.hasFocus = m.hasFocus;
    in.isDefault = m.isDefault;
    in.parentActive = m.parentActive;
    in.mouseInside = m.mouseInside;
    in.mouseDown = m.mouseDown;
    in.userMode = m.userMode;
    // Only whether a window region exists is part of the key, not its shape.
    in.regionSet = !m.windowRegion.isEmpty();
    return in;
}

ButtonRedrawCache::Outputs ButtonRedrawCache::outputsOf(const ButtonModel& m,
                                                        const QImage& surface) {
    Outputs out;
    out.surface = surface;
    out.state = m.state;
    out.foreColor = m.foreColor();
    out.windowRegion = m.windowRegion;
    out.buttonRect = m.buttonRect;
    out.captionRect = m.captionRect;
    out.pictureRect = m.pictureRect;
    out.dropDownRect = m.dropDownRect;
    out.currentPicture = m.currentPicture;
    out.pictureWidth = m.pictureWidth;
    out.pictureHeight = m.pictureHeight;
    return out;
}

void ButtonRedrawCache::restore(const Outputs& out, ButtonModel& m, QImage& surface) {
    surface = out.surface;
    m.state = out.state;
    // The fore colour goes back through storeForeColor rather than a plain field assignment.
    m.storeForeColor(out.foreColor);
    m.windowRegion = out.windowRegion;
    m.buttonRect = out.buttonRect;
    m.captionRect = out.captionRect;
    m.pictureRect = out.pictureRect;
    m.dropDownRect = out.dropDownRect;
    m.currentPicture = out.currentPicture;
    m.pictureWidth = out.pictureWidth;
    m.pictureHeight = out.pictureHeight;
}

void ButtonRedrawCache::redraw(ButtonModel& m, QImage& surface) {
    const Inputs in = inputsOf(m);
    const auto hit = std::find_if(m_entries.begin(), m_entries.end(),
                                  [&](const Entry& e) { return e.inputs == in; });
    if (hit != m_entries.end()) {
        restore(hit->outputs, m, surface);
        // Moves the hit to the back, so the front holds the least recently used entry, which is
        // evicted first.
        std::rotate(hit, hit + 1, m_entries.end());
        ++m_hits;
        return;
    }
    ++m_misses;
    // The cached picture is shared; drawing into it would change the stored one.
    if (!surface.isDetached())
        surface = QImage();
    drawButton(m, surface);
    if (m.propertyGeneration != in.generation || m.width <= 0 || m.height <= 0)
        return; // the drawing changed properties itself (the themed fallback): not reusable
    Entry entry{in, outputsOf(m, surface)};
    // Drawings made before the last property write can never match again.
    std::erase_if(m_entries, [&](const Entry& e) { return e.inputs.generation != in.generation; });
    // Once the stale entries are gone, the oldest remaining entry makes room when the cache is
    // full.
    if (m_entries.size() >= Capacity)
        m_entries.erase(m_entries.begin());
    m_entries.push_back(std::move(entry));
}
