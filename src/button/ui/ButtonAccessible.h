#pragma once

// Makes every mxbutton a push button to assistive technology: named by the name its window
// gives it or else by its caption, pressed by the press action, checkable in the check and
// option modes. Installing it more than once is harmless.
void installButtonAccessibility();
