#pragma once

namespace fuzz {

// The application object that fonts, drawing and widgets need (offscreen), created once.
void ensureGuiApplication();

} // namespace fuzz
