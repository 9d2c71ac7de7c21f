/*
 * Implements one painter per button style, together with the slot for the platform bevel painter.
 * Each painter wraps the model and surface in a Layers value holding the client size, the
 * translated back colour and half the height, then stacks gradients, lines, frames and corners
 * over the whole client area. Most painters handle the disabled or checked case first and return
 * early. They then switch on the look, drawing the content at a fixed layer, and finish with
 * focus, default-button and corner decorations. Painters write back into the model: the window
 * region in their Normal paths, and SoftGrey also writes the fore colour.
 */
#include "button/ButtonStyles.h"

#include "button/ButtonColors.h"
#include "button/ButtonContent.h"
#include "button/ButtonDraw.h"
#include "button/ButtonRenderer.h"

#include <QPainter>

namespace mx {

namespace {

Color S(Color c, float f) {
    return shiftColor(c, f);
}
Color avg(Color a, Color b) {
    return averageColor(a, b);
}
int rnd(double x) {
    return roundHalfEven(x);
}

constexpr Color White = kWhite;
constexpr Color Black = kBlack;

// The layers the painters are built from, over the whole client area.
struct Layers {
    // Held by reference: region() and content() act on the caller's model.
    ButtonModel& m;
    QImage& s;
    // W and H come from the surface, not the model; after drawButton the two agree.
    const int W;
    const int H;
    const Color B;
    // Rounded half to even, for example H=25 gives 12 and H=27 gives 14, so the lower band may
    // start above or below the exact middle.
    const int h2;

    Layers(ButtonModel& model, QImage& surface)
        : m(model), s(surface), W(surface.width()), H(surface.height()),
          B(translateColor(model.backColor())), h2(rnd(surface.height() / 2.0)) {}

    void grad(int x, int y, int w, int h, Color a, Color b) const {
        drawGradient(s, x, y, w, h, a, b, GradientVertical);
    }
    void gradH(int x, int y, int w, int h, Color a, Color b) const {
        drawGradient(s, x, y, w, h, a, b, GradientHorizontal);
    }
    void line(int x1, int y1, int x2, int y2, Color c) const { drawLine(s, x1, y1, x2, y2, c); }
    void frame(int x, int y, int w, int h, Color c) const { frameBox(s, x, y, w, h, c); }
    void fill(Color c) const { fillBox(s, c, {0, 0, W, H}); }
    void corners(Color c) const { drawCorners(s, c); }
    void content() const { drawContent(m, s); }
    // Rebuilds from the model's current style and size, overwriting whatever region the model
    // held.
    void region() const { m.windowRegion = buildRegion(m); }
    void edge(int kind) const { drawEdge(s, {0, 0, W, H}, kind); }
    // Inset k on the left and top, with the right and bottom passed as W-k and H-k.
    void focus(int k) const { drawFocusRect(s, {k, k, W - k, H - k}); }

    bool disabled() const { return !m.enabled(); }
    // A command-mode button never counts as checked, whatever its value.
    bool checked() const { return m.mode() != Mode::Command && m.value(); }
    bool focusedOrDefault() const { return m.hasFocus || m.isDefault; }
};

} // namespace

// Covers four styles: Standard and Flat draw edges at rest, while the two hover styles draw theirs
// only on Hot and Down.
void paintClassic(ButtonModel& m, QImage& surface, ButtonState look) {
    const Layers L(m, surface);
    const ButtonStyle style = m.buttonStyle();
    const bool standard = style == ButtonStyle::Standard, flat = style == ButtonStyle::Flat;
    const bool hoverRaised = style == ButtonStyle::HoverRaised;
    const bool hoverFlat = style == ButtonStyle::HoverFlat;

    // Disabled buttons skip the checked and look handling and all focus decoration. The edge is
    // drawn before the content here, unlike in the enabled paths.
    if (L.disabled()) {
        if (standard)
            L.edge(EdgeRaised);
        else if (flat)
            L.edge(BdrRaisedInner);
        L.content();
        return;
    }
    // Checked beats the look, so a checked button shows the same sunken face whether hot or
    // pressed. HoverFlat shows only the shifted fill.
    if (L.checked()) {
        L.fill(S(L.B, 0.02f));
        L.content();
        if (hoverFlat)
            return;
        L.edge(EdgeSunken);
        if (standard && m.showFocusRect() && m.hasFocus)
            L.frame(4, 4, L.W - 7, L.H - 7, systemColor(syscolor::AppWorkspace));
        return;
    }
    switch (look) {
    case ButtonState::Normal:
        // Only the resting look rebuilds the window region.
        L.region();
        L.fill(L.B);
        L.content();
        if (standard)
            L.edge(EdgeRaised);
        else if (flat)
            L.edge(BdrRaisedInner);
        break;
    case ButtonState::Hot:
        L.fill(L.B);
        L.content();
        if (flat || hoverFlat)
            L.edge(BdrRaisedInner);
        else
            L.edge(EdgeRaised);
        break;
    case ButtonState::Down:
        L.fill(L.B);
        L.content();
        if (standard) {
            L.frame(1, 1, L.W - 2, L.H - 2, 0x99A8AC);
            L.frame(0, 0, L.W, L.H, Black);
        } else if (flat || hoverFlat) {
            L.frame(0, 0, L.W, L.H, White);
            L.frame(0, 0, L.W + 1, L.H + 1, systemColor(syscolor::GrayText));
        } else {
            L.edge(EdgeSunken);
        }
        break;
    }
    // The focus rectangle and default ring need focus or the default flag. The focus rectangle
    // also needs user mode, showFocusRect and an active parent.
    if (!L.focusedOrDefault())
        return;
    if (m.userMode && m.showFocusRect() && m.parentActive)
        L.focus(standard || hoverRaised ? 4 : 3);
    // Drawn for a focused Standard button as well as for the default one, except while pressed.
    if (standard && look != ButtonState::Down) {
        // The default-button look: a raised edge one pixel short, ringed in the workspace
        // colour and then in black.
        drawEdge(surface, {0, 0, L.W - 1, L.H - 1}, EdgeRaised);
        L.frame(0, 0, L.W - 1, L.H - 1, systemColor(syscolor::AppWorkspace));
        L.frame(0, 0, L.W, L.H, Black);
    }
}

// Colour schemes outside the four known ones get no face, no content and no outer frame. In their
// Normal and Hot looks only the edge lines land on the face fill from drawButton.
void paintRoundedGradient(ButtonModel& m, QImage& surface, ButtonState look) {
    const Layers L(m, surface);
    const Color B = L.B;
    const int W = L.W, H = L.H;
    const ColorScheme scheme = m.colorScheme();
    const bool silver = scheme == ColorScheme::Silver;
    const bool known = scheme == ColorScheme::Blue || scheme == ColorScheme::Olive ||
                       scheme == ColorScheme::Silver || scheme == ColorScheme::Custom;

    // Disabled draws a muted fill, a shifted frame and corners, then returns before any focus or
    // ring decoration.
    if (L.disabled()) {
        L.region();
        L.fill(avg(systemColor(syscolor::ButtonFace), S(B, 0.1f)));
        L.content();
        L.frame(0, 0, W, H, S(B, -0.1f));
        L.corners(S(B, -0.1f));
        return;
    }
    auto face = [&] {
        // Silver splits the face at h2 into two gradients. The other known schemes draw one
        // full-height gradient, with a 4-pixel band over its top rows.
        if (silver) {
            L.grad(0, 0, W, L.h2, S(B, 0.22f), B);
            L.grad(0, L.h2, W, L.h2, S(B, -0.01f), S(B, -0.15f));
        } else if (known) {
            L.grad(0, 0, W, H, S(B, 0.07f), B);
            L.grad(0, 0, W, 4, S(B, 0.1f), S(B, 0.08f));
        }
    };
    auto content = [&] {
        if (known)
            L.content();
    };
    switch (look) {
    case ButtonState::Normal:
        L.region();
        face();
        content();
        if (silver) {
            L.line(W - 2, 2, W - 2, H - 2, White);
            L.line(1, 1, 1, H - 2, White);
        } else {
            L.line(1, H - 2, W - 2, H - 2, S(B, -0.09f));
            L.line(1, H - 3, W - 2, H - 3, S(B, -0.05f));
            L.line(1, H - 4, W - 2, H - 4, S(B, -0.01f));
            L.line(W - 2, 2, W - 2, H - 2, S(B, -0.08f));
            L.line(1, 1, 1, H - 2, avg(White, B));
        }
        break;
    case ButtonState::Hot:
        face();
        content();
        L.line(1, 2, W - 2, 2, 0x89D8FD);
        L.line(1, 1, W - 2, 1, 0xCFF0FF);
        L.line(1, 1, 1, H - 2, 0x49BDF9);
        L.line(W - 2, 2, W - 2, H - 2, 0x49BDF9);
        L.line(2, 2, 2, H - 3, 0x7AD2FC);
        L.line(W - 3, 3, W - 3, H - 3, 0x7AD2FC);
        L.line(2, H - 3, W - 2, H - 3, 0x30B3F8);
        L.line(2, H - 2, W - 2, H - 2, 0x0097E5);
        break;
    // Down does not call face(); each scheme paints its own pressed fill.
    case ButtonState::Down:
        if (silver) {
            L.grad(0, 0, W, H - 6, S(B, -0.2f), S(B, 0.05f));
            L.grad(0, H - 6, W, H - 1, S(B, 0.08f), White);
            content();
            L.frame(1, 1, W - 2, H - 2, White);
        } else {
            L.fill(S(B, -0.05f));
            content();
            L.line(1, 1, W - 2, 1, S(B, -0.16f));
            L.line(1, 2, W - 2, 2, S(B, -0.1f));
            L.line(1, H - 2, W - 2, H - 2, S(B, 0.01f));
            L.line(1, 1, 1, H - 2, S(B, -0.16f));
            L.line(2, 2, 2, H - 2, S(B, -0.1f));
            L.line(W - 2, 2, W - 2, H - 2, S(B, 0.04f));
        }
        break;
    }
    // The ring is drawn only at rest and over the same eight line positions as the Hot highlight,
    // so a hot or pressed button never shows it. Unknown schemes fall through to the last ring.
    if (m.parentActive && L.focusedOrDefault() && look == ButtonState::Normal) {
        struct Ring {
            Color c[8];
        };
        const Ring ring =
            scheme == ColorScheme::Olive ? Ring{{0x8FD1C2, 0x80CBB1, 0x68C8A0, 0x68C8A0, 0x68C8A0,
                                                 0x68C8A0, 0x68C8A0, 0x66A7A8}}
            : silver
                ? Ring{{0xF6D4BC, 0xFFE7CE, 0xE6AF8E, 0xE6AF8E, White, White, 0xE4AD89, 0xEE8269}}
                : Ring{{0xF6D4BC, 0xFFE7CE, 0xE6AF8E, 0xE6AF8E, 0xF4D1B8, 0xF4D1B8, 0xE4AD89,
                        0xEE8269}};
        L.line(1, 2, W - 2, 2, ring.c[0]);
        L.line(1, 1, W - 2, 1, ring.c[1]);
        L.line(1, 1, 1, H - 2, ring.c[2]);
        L.line(W - 2, 2, W - 2, H - 2, ring.c[3]);
        L.line(2, 2, 2, H - 3, ring.c[4]);
        L.line(W - 3, 3, W - 3, H - 3, ring.c[5]);
        L.line(2, H - 3, W - 2, H - 3, ring.c[6]);
        L.line(2, H - 2, W - 2, H - 2, ring.c[7]);
    }
    // Unlike the ring, the focus rectangle is drawn in any look.
    if (m.parentActive && m.showFocusRect() && L.focusedOrDefault())
        L.focus(2);
    // The outer frame and corners come last, above every other layer.
    if (scheme == ColorScheme::Olive) {
        const Color olive = makeColor(55, 98, 6);
        L.frame(0, 0, W, H, olive);
        L.corners(S(olive, 0.3f));
    } else if (known) {
        L.frame(0, 0, W, H, 0x743C00);
        L.corners(S(0x743C00, 0.3f));
    }
}

// Draws its Normal face in two passes, upper then lower from h2, and adds 5-pixel horizontal side
// bands at x=1 and x=W-6 in Hot and Down.
void paintShadedPanel(ButtonModel& m, QImage& surface, ButtonState look) {
    const Layers L(m, surface);
    const Color B = L.B;
    const int W = L.W, H = L.H, h2 = L.h2;
    // Heights of the side bands: H=24 gives hA=10, hB=11 and hU=11, and H=25 gives
    // hA=rnd(10.5)=10, hB=rnd(11.5)=12 and hU=12.
    const int hA = rnd(H / 2.0 - 2), hB = rnd(H - H / 2.0 - 1), hU = rnd(H / 2.0 - 1);

    if (L.disabled()) {
        L.region();
        L.fill(S(B, 0.03f));
        L.content();
        L.frame(0, 0, W, H, S(B, -0.25f));
        L.frame(1, 1, W - 2, H - 2, S(B, 0.25f));
        L.corners(S(B, -0.03f));
        return;
    }
    switch (look) {
    case ButtonState::Normal:
        L.region();
        L.grad(1, 1, W - 1, H, S(B, 0.05f), B);
        L.grad(1, h2, W - 2, H - 2, S(B, -0.02f), S(B, -0.15f));
        L.content();
        L.frame(0, 0, W, H, 0x707070);
        L.frame(1, 1, W - 2, H - 2, White);
        break;
    case ButtonState::Hot:
        L.grad(1, 1, W - 2, h2, 0xFFF7E4, 0xFFF3DA);
        L.grad(1, h2, W - 2, H - 2, 0xFFE9C1, 0xFDE1AE);
        L.gradH(1, 3, 5, hA, 0xFFEECD, 0xFFF7E4);
        L.gradH(1, h2, 5, hB, 0xFAD68F, S(0xFDE1AC, 0.01f));
        L.gradH(W - 6, 3, 5, hA, 0xFFF7E4, 0xFFEECD);
        L.gradH(W - 6, h2, 5, hB, S(0xFDE1AC, 0.01f), 0xFAD68F);
        L.content();
        L.frame(0, 0, W, H, 0xA77532);
        L.frame(1, 1, W - 2, H - 2, White);
        break;
    case ButtonState::Down:
        // Both gradients use a single colour, so the pressed face is two flat bands.
        L.grad(1, 1, W - 1, H, 0xF6E4C2, 0xF6E4C2);
        L.grad(1, h2, W - 2, H - 2, 0xF0D29A, 0xF0D29A);
        L.frame(0, 0, W, H, 0x5C411D);
        L.line(1, 1, W - 1, 1, 0xB39C71);
        L.line(1, 2, W - 1, 2, 0xD6C6A9);
        L.line(1, 3, W - 1, 3, 0xECD9B9);
        L.line(1, 1, 1, hU, 0xCFB073);
        L.gradH(1, 3, 5, hA, S(0xE6C891, 0.02f), S(0xF6E4C2, -0.01f));
        L.gradH(1, h2, 5, hB, S(0xDCAB4E, 0.02f), S(0xF0D29A, -0.01f));
        L.gradH(W - 6, 3, 5, hA, S(0xF6E4C2, -0.01f), S(0xE6C891, 0.02f));
        L.gradH(W - 6, h2, 5, hB, S(0xF0D29A, -0.01f), S(0xDCAB4E, 0.02f));
        L.content();
        break;
    }
    // The highlighted double frame marks focus or default only at rest. The focus rectangle needs
    // actual focus; being the default is not enough.
    if (m.parentActive) {
        if (L.focusedOrDefault() && look == ButtonState::Normal) {
            L.frame(0, 0, W, H, 0xA77532);
            L.frame(1, 1, W - 2, H - 2, 0xFBD848);
        }
        if (m.showFocusRect() && m.hasFocus)
            L.focus(2);
    }
    // Corners are drawn in every enabled look; the disabled path uses its own corner colour.
    L.corners(0xBE965F);
}

// Never rebuilds the region and has no disabled case; enabled and disabled buttons paint alike.
void paintToolbar(ButtonModel& m, QImage& surface, ButtonState look) {
    const Layers L(m, surface);
    // Face and border by scheme; a scheme outside the enumeration has neither, drawn black.
    Color face = 0, border = 0;
    switch (m.colorScheme()) {
    case ColorScheme::Blue:
        face = 0xEED2C1;
        border = 0xC56A31;
        break;
    case ColorScheme::Olive:
        face = 0xBAD6D4;
        border = 0x70A093;
        break;
    case ColorScheme::Silver:
        face = 0xE3DFE0;
        border = 0xBFB4B2;
        break;
    case ColorScheme::Custom:
        face = L.B;
        border = S(L.B, -0.12f);
        break;
    }
    // Checked has two shades, one while the mouse is inside and one otherwise, and always has the
    // border.
    if (L.checked()) {
        L.fill(m.mouseInside ? S(face, -0.01f) : S(face, -0.05f));
        L.frame(0, 0, L.W, L.H, border);
        L.content();
        return;
    }
    switch (look) {
    case ButtonState::Normal:
        // At rest the button is the plain back colour, with no face colour and no border, until
        // hovered.
        L.fill(L.B);
        L.content();
        break;
    case ButtonState::Hot:
        L.fill(S(face, 0.03f));
        L.content();
        L.frame(0, 0, L.W, L.H, border);
        break;
    case ButtonState::Down:
        L.fill(S(face, -0.08f));
        L.content();
        L.frame(0, 0, L.W, L.H, border);
        break;
    }
}

// Has no disabled case and never draws a focus mark; the checked fill depends on whether the mouse
// is inside.
void paintWarmGlow(ButtonModel& m, QImage& surface, ButtonState look) {
    const Layers L(m, surface);
    const int W = L.W, H = L.H;
    constexpr Color Navy = 0x800000;
    if (L.checked()) {
        if (m.mouseInside)
            L.grad(0, 0, W, H, 0x4E91FE, 0x8ED3FF);
        else
            L.grad(0, 0, W, H, 0x8CD5FF, 0x55ADFF);
        L.content();
        L.frame(0, 0, W, H, Navy);
        return;
    }
    switch (look) {
    case ButtonState::Normal:
        L.region();
        // The top half fades from a blend of white and the lightly shifted back colour down to the
        // back colour, and the lower half continues from there.
        L.grad(0, 0, W, L.h2, avg(White, S(L.B, 0.08f)), L.B);
        L.grad(0, L.h2, W, rnd(H / 2.0 + 1), L.B, S(L.B, -0.15f));
        L.content();
        break;
    case ButtonState::Hot:
        L.grad(0, 0, W, H, 0xCCF4FF, 0x91D0FF);
        L.content();
        L.frame(0, 0, W, H, Navy);
        break;
    case ButtonState::Down:
        L.grad(0, 0, W, H, 0x4E91FE, 0x8ED3FF);
        L.content();
        L.frame(0, 0, W, H, Navy);
        break;
    }
}

// The fore colour is stored in the model before the checked promotion below, so it follows the
// look as passed in: White only when that look was Down. It persists after the draw.
void paintSoftGrey(ButtonModel& m, QImage& surface, ButtonState look) {
    const Color buttonText = systemColor(syscolor::ButtonText);
    m.storeForeColor(look == ButtonState::Down ? White : buttonText);
    // A checked toggle is drawn pressed only while the mouse button is down; otherwise the checked
    // branch below applies.
    if (m.mode() != Mode::Command && m.value() && m.mouseDown)
        look = ButtonState::Down;
    const Layers L(m, surface);
    const int W = L.W, H = L.H;
    // Checked but not pressed gives a near-white fill and resets the fore colour to ButtonText.
    // Hot adds shading lines along the right and bottom.
    if (L.checked() && look != ButtonState::Down) {
        L.fill(0xFEFEFE);
        m.storeForeColor(buttonText);
        L.content();
        L.frame(0, 0, W, H, 0xAF987A);
        L.corners(S(0xC1B3A0, -0.2f));
        if (look == ButtonState::Hot) {
            L.line(W - 2, 2, W - 2, H - 2, 0xEDF0F2);
            L.line(2, H - 2, W - 2, H - 2, 0xD8DEE4);
            L.line(1, H - 3, W - 1, H - 3, 0xE8ECEF);
            L.line(1, H - 4, W - 1, H - 4, 0xF8F9FA);
        }
        return;
    }
    switch (look) {
    case ButtonState::Normal:
        L.region();
        L.fill(L.B);
        L.content();
        break;
    case ButtonState::Hot:
        L.grad(0, 0, W, L.h2, 0xFDFEFE, 0xEEF4F4);
        L.grad(0, L.h2, W, L.h2, 0xEEF4F4, 0xEAF1F1);
        L.content();
        L.line(W - 2, 2, W - 2, H - 2, 0xE0E7EA);
        L.line(W - 3, 2, W - 3, H - 2, 0xEAF0F0);
        L.line(0, H - 4, W, H - 4, 0xE5EDEE);
        L.line(0, H - 3, W, H - 3, 0xD6E1E4);
        L.line(0, H - 2, W, H - 2, 0xC6D2D7);
        L.frame(0, 0, W, H, 0xC3CECE);
        L.corners(S(0xC9D4D4, -0.05f));
        break;
    case ButtonState::Down:
        L.fill(0xDDE4E5);
        L.content();
        L.line(1, 1, W - 2, 1, S(0xD1DADC, -0.02f));
        L.line(1, 2, W - 2, 2, S(0xDAE1E3, -0.02f));
        L.line(1, H - 3, W - 2, H - 3, S(0xDEE5E6, 0.02f));
        L.line(1, H - 2, W - 2, H - 2, S(0xE5EAEB, 0.02f));
        L.frame(0, 0, W, H, 0x929D9D);
        L.corners(S(0xABB4B5, -0.2f));
        break;
    }
}

// At rest this draws only the back colour and content, with no frame or corners; Hot and Down add
// the double frame.
void paintLightBlue(ButtonModel& m, QImage& surface, ButtonState look) {
    const Layers L(m, surface);
    const int W = L.W, H = L.H;
    // Disabled skips the region rebuild, so the region from the last enabled Normal draw, or from
    // drawButton, stays.
    if (L.disabled()) {
        L.fill(L.B);
        L.content();
        L.corners(L.B);
        return;
    }
    switch (look) {
    case ButtonState::Normal:
        L.region();
        L.fill(L.B);
        L.content();
        break;
    case ButtonState::Hot:
        L.grad(1, 1, W - 2, H - 2, 0xFDF9F1, 0xF8ECD0);
        L.grad(1, rnd(H / 1.7), W - 2, H - 2, 0xF8ECD0, 0xF8ECD0);
        L.content();
        L.frame(0, 0, W, H, 0xCA9E61);
        L.frame(1, 1, W - 2, H - 2, White);
        L.corners(S(0xCA9E61, 0.3f));
        break;
    case ButtonState::Down:
        L.grad(1, 1, W - 2, H - 2, 0xF1DEB0, 0xF9F1DB);
        L.content();
        L.frame(0, 0, W, H, 0xCA9E61);
        L.frame(1, 1, W - 2, H - 2, White);
        L.corners(S(0xCA9E61, 0.3f));
        break;
    }
}

void paintTwoBand(ButtonModel& m, QImage& surface, ButtonState look) {
    const Layers L(m, surface);
    const int W = L.W, H = L.H;
    // The split point of the two bands: H=27 gives y0=10 and hb=17, and H=24 gives y0=rnd(8.89)=9
    // and hb=rnd(15.11)=15.
    const int y0 = rnd(H / 2.7), hb = rnd(H - H / 2.7);
    auto top = [&](Color a, Color b) { L.grad(0, 0, W, y0, a, b); };
    auto bottom = [&](Color c, Color d) { L.grad(0, y0, W, hb, c, d); };
    auto fr = [&] { L.frame(0, 0, W, H, S(L.B, -0.34f)); };
    // Checked has no disabled or region handling and depends only on whether the mouse is inside.
    // The frame goes under the content here, but over it in the other looks.
    if (L.checked()) {
        if (m.mouseInside) {
            top(0x58C1FF, 0x51AFFF);
            bottom(0x468FFF, 0x5FD3FF);
        } else {
            top(0xA9D9FF, 0x6FC0FF);
            bottom(0x3FABFF, 0x75E1FF);
        }
        fr();
        L.content();
        return;
    }
    switch (look) {
    case ButtonState::Normal:
        // Only the resting look lays the back colour down before its two bands.
        L.fill(L.B);
        top(avg(S(L.B, 0.09f), White), avg(S(L.B, 0.07f), L.B));
        bottom(L.B, S(L.B, 0.03f));
        break;
    case ButtonState::Hot:
        top(0xE1FFFF, 0xACEAFF);
        bottom(0x67D7FF, 0x99E4FF);
        break;
    case ButtonState::Down:
        top(0x58C1FF, 0x51AFFF);
        bottom(0x468FFF, 0x5FD3FF);
        break;
    }
    L.content();
    fr();
}

void paintHalfGloss(ButtonModel& m, QImage& surface, ButtonState look) {
    const Layers L(m, surface);
    const Color B = L.B;
    const int W = L.W, H = L.H;
    // Disabled buttons take the resting look, including its region rebuild, whatever the state.
    if (L.disabled())
        look = ButtonState::Normal;
    switch (look) {
    case ButtonState::Normal:
    case ButtonState::Hot:
        if (look == ButtonState::Normal)
            L.region();
        L.grad(0, 0, W, L.h2, White, B);
        L.grad(0, L.h2, W, H, B, B);
        L.content();
        L.frame(1, 1, W - 2, H, White);
        L.frame(0, 0, W, H, S(B, -0.2f));
        L.line(2, H - 1, W - 2, H - 1, S(B, -0.25f));
        break;
    case ButtonState::Down:
        L.grad(0, 0, W, L.h2, White, S(B, -0.1f));
        L.grad(0, L.h2, W, H, S(B, -0.1f), S(B, -0.05f));
        L.content();
        L.frame(1, 1, W - 2, H, White);
        L.frame(0, 0, W, H, S(B, -0.23f));
        L.corners(S(B, -0.1f));
        L.line(2, H - 1, W - 2, H - 1, S(B, -0.4f));
        break;
    }
    // The final corner colour is drawn over the pressed look's own corners too.
    L.corners(S(B, 0.05f));
    if (m.parentActive && m.showFocusRect() && L.focusedOrDefault())
        L.focus(3);
}

// Builds every look from one recipe; a table row supplies the face fill and the five shift factors
// used by the gradients, frame and corners.
void paintTopBand(ButtonModel& m, QImage& surface, ButtonState look) {
    const Layers L(m, surface);
    const Color B = L.B;
    const int W = L.W, H = L.H;
    struct Row {
        bool region;
        Color face;
        float a, b, c, d, e;
    };
    Row row;
    // Disabled takes precedence over Hot and Down. Only the enabled resting row rebuilds the
    // region.
    if (L.disabled())
        row = {false, B, 0.05f, -0.02f, 0.08f, -0.2f, -0.23f};
    else if (look == ButtonState::Hot)
        row = {false, S(B, -0.03f), 0.15f, -0.05f, 0.2f, -0.28f, -0.36f};
    else if (look == ButtonState::Down)
        row = {false, S(B, -0.03f), 0.1f, -0.08f, 0.05f, -0.36f, -0.36f};
    else
        row = {true, S(B, -0.03f), 0.1f, -0.05f, 0.1f, -0.33f, -0.36f};
    if (row.region)
        L.region();
    const Color A = avg(B, White);
    fillBox(surface, row.face, {0, 0, W, H});
    // The top gradient covers the first five rows and the second starts at row 6, so row 5 keeps
    // the face fill between them.
    L.grad(0, 0, W, 5, S(A, row.a), B);
    L.grad(0, 6, W, H - 1, S(B, row.b), avg(White, S(B, row.c)));
    L.content();
    L.frame(0, 0, W, H, S(B, row.d));
    L.corners(S(B, row.e));
}

// A function-local static holds the painter: it is created empty on first use and lives for the
// rest of the program.
BevelPainter& bevelPainterSlot() {
    static BevelPainter painter;
    return painter;
}

// Replaces any painter set before; passing an empty function turns the themed drawing off again.
void setThemedBevelPainter(BevelPainter painter) {
    bevelPainterSlot() = std::move(painter);
}

// The reference points at the slot itself, so a later setThemedBevelPainter changes what it refers
// to.
const BevelPainter& themedBevelPainter() {
    return bevelPainterSlot();
}

void paintThemed(ButtonModel& m, QImage& surface, ButtonState look) {
    const Layers L(m, surface);
    // Without an installed painter, only the content is drawn over the cleared face and the region
    // is left as it was.
    if (const BevelPainter& bevel = themedBevelPainter()) {
        BevelLook bevelLook;
        bevelLook.enabled = m.enabled();
        // A disabled button sends only enabled=false; hot, down, default and active keep their
        // false defaults.
        if (m.enabled()) {
            bevelLook.hot = look == ButtonState::Hot;
            bevelLook.down = look == ButtonState::Down;
            // The default-button highlight is asked for only at rest, and only with focus or the
            // default flag while the parent is active.
            bevelLook.defaultButton =
                !bevelLook.hot && !bevelLook.down && L.focusedOrDefault() && m.parentActive;
            bevelLook.active = m.parentActive;
        }
        QPainter p(&surface);
        const QRect rect(0, 0, L.W, L.H);
        p.setClipRect(rect);
        bevel(p, rect, bevelLook);
        // The painter is ended before the content is drawn, so the content lands on the finished
        // bevel.
        p.end();
        // The style draws within the whole client area; the window shows all of it.
        m.windowRegion = QRegion(0, 0, L.W, L.H);
    }
    L.content();
}

} // namespace mx
