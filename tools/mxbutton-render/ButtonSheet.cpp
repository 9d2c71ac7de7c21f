/*
 * Renders mxbutton controls to images. renderButton drives a ButtonModel whose redraw and region
 * hooks write into a local surface, applies the font, size, named property assignments and then
 * the requested look, draws once, and makes every pixel outside the window region transparent.
 * renderGallery calls renderButton for each style, content variant and look column, and paints the
 * results with labels onto one sheet.
 */
#include "ButtonSheet.h"

#include "button/ButtonPropertyText.h"
#include "button/ButtonRenderer.h"

#include <QDir>
#include <QPainter>

namespace {

// Keeps only the pixels inside region and sets every other pixel to 0, which in ARGB32 is
// transparent black rather than opaque black, hence the conversion first.
QImage withRegionAlpha(const QImage& surface, const QRegion& region) {
    QImage out = surface.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (!region.contains(QPoint(x, y)))
                row[x] = 0;
    }
    return out;
}

// A small opaque picture on the default mask colour: a green disc with a dark ring.
QImage samplePicture() {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // dx and dy are doubled offsets from the centre 9.5, so d is four times the squared
            // pixel distance: d <= 18*18 means within 9 pixels, and d >= 14*14 is the ring from 7
            // pixels out. Corner (0,0) gives d = 722 and keeps the background.
            const int dx = x * 2 - 19, dy = y * 2 - 19, d = dx * dx + dy * dy;
            if (d <= 18 * 18)
                image.setPixel(x, y, d >= 14 * 14 ? qRgb(20, 90, 40) : qRgb(60, 180, 90));
        }
    return image;
}

} // namespace

QImage renderButton(int w, int h, const QStringList& assignments, const RenderLook& look,
                    QString* error) {
    ButtonModel model;
    QImage surface;
    // The hooks capture model and surface by reference and are set before the font and size, so
    // any redraw or region rebuild those setters cause lands in this call's surface and
    // windowRegion.
    model.onRedraw = [&] { drawButton(model, surface); };
    model.onRebuildRegion = [&] { model.windowRegion = buildRegion(model); };
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    model.ambientFont = font;
    model.setFont(font);
    model.setClientSize(w, h);
    // The first failing assignment stops rendering with a null image and its message in *error.
    for (const QString& assignment : assignments)
        if (!applyButtonPropertyAssignment(model, assignment, error))
            return {};
    // The look is set after the properties so no assignment overrides it.
    model.state = look.state;
    model.hasFocus = look.focus;
    model.parentActive = look.active;
    model.isDefault = look.isDefault;
    drawButton(model, surface);
    return withRegionAlpha(surface, model.windowRegion);
}

QImage renderGallery() {
    static const char* const kStyles[] = {
        "Standard", "Flat",        "RoundedGradient", "ShadedPanel", "Toolbar",
        "WarmGlow", "SoftGrey",    "LightBlue",       "TwoBand",     "HalfGloss",
        "TopBand",  "HoverRaised", "HoverFlat",       "SystemTheme"};
    struct Column {
        const char* label;
        RenderLook look;
        QStringList extra;
    };
    const QList<Column> columns = {
        {"normal", {mx::ButtonState::Normal, false, true, false}, {}},
        {"hot", {mx::ButtonState::Hot, false, true, false}, {}},
        {"down", {mx::ButtonState::Down, false, true, false}, {}},
        {"focused", {mx::ButtonState::Normal, true, true, false}, {"ShowFocusRect=True"}},
        {"checked", {mx::ButtonState::Normal, false, true, false}, {"Mode=Check", "Value=True"}},
        {"disabled", {mx::ButtonState::Normal, false, true, false}, {"Enabled=False"}},
    };
    // Written once; the picture and both variants name this file.
    const QString picturePath = QDir::temp().filePath(QStringLiteral("mxbutton-sample.png"));
    samplePicture().save(picturePath);
    struct Variant {
        const char* label;
        QStringList assignments;
    };
    const QList<Variant> variants = {
        {"caption", {"Caption=&Open file"}},
        {"picture", {"Caption=", "PictureNormal=" + picturePath}},
        {"both",
         {"Caption=Save &As", "PictureNormal=" + picturePath, "DropDownSymbol=6",
          "PictureShadow=True"}},
    };
    const int bw = 112, bh = 36, labelW = 172, headerH = 20, gap = 6;
    // 14 styles times 3 variants gives 42 rows, so with 6 columns the sheet is 172 + 6 * 118 + 6 =
    // 886 wide and 20 + 42 * 42 + 6 = 1790 high.
    const int rows = int(std::size(kStyles)) * int(variants.size());
    QImage sheet(labelW + int(columns.size()) * (bw + gap) + gap, headerH + rows * (bh + gap) + gap,
                 QImage::Format_ARGB32);
    sheet.fill(QColor(250, 250, 246));
    QPainter p(&sheet);
    QFont labelFont(QStringLiteral("DejaVu Sans"));
    labelFont.setPixelSize(11);
    p.setFont(labelFont);
    p.setPen(Qt::black);
    for (int c = 0; c < columns.size(); ++c)
        p.drawText(QRect(labelW + c * (bw + gap), 0, bw, headerH), Qt::AlignCenter,
                   QString::fromLatin1(columns[c].label));
    int row = 0;
    for (const char* style : kStyles) {
        for (const Variant& variant : variants) {
            const int y = headerH + row * (bh + gap);
            p.setPen(Qt::black);
            p.drawText(QRect(4, y, labelW - 8, bh), Qt::AlignVCenter | Qt::AlignLeft,
                       QStringLiteral("%1 / %2").arg(QString::fromLatin1(style),
                                                     QString::fromLatin1(variant.label)));
            for (int c = 0; c < columns.size(); ++c) {
                // The style is written first, then the variant's content, then the column's extras
                // such as Mode and Value.
                QStringList assignments{QStringLiteral("ButtonStyle=") + style};
                assignments << variant.assignments << columns[c].extra;
                QString error;
                const QImage button = renderButton(bw, bh, assignments, columns[c].look, &error);
                const int x = labelW + c * (bw + gap);
                // A failed cell shows the error text in red, so one bad combination doesn't stop
                // the sheet.
                if (button.isNull()) {
                    p.setPen(Qt::red);
                    p.drawText(QRect(x, y, bw, bh), Qt::AlignCenter | Qt::TextWordWrap, error);
                } else {
                    p.drawImage(x, y, button);
                }
            }
            ++row;
        }
    }
    p.end();
    return sheet;
}
